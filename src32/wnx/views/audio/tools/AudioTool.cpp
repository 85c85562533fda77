#include "src32/wnx/views/audio/tools/AudioTool.h"

void CAudioTool::OnCancelMode(HWND) {}

bool CAudioTool::Attach(CAudioView* view)
{
    m_view = view;
    return true;
}

void CAudioTool::OnKey(HWND window, int key, bool down, int, int)
{
    if (key == VK_DELETE && down && ::GetCapture())
        OnCancelMode(::GetCapture());
}

void CAudioTool::OnRightButtonDown(HWND, int, int, int, UINT) {}

void CAudioTool::OnTimer(HWND, UINT) {}

void CAudioTool::OnRowsChanging() {}

void CAudioTool::UpdateCursor()
{
    SetCursor();
}

bool CAudioTool::IsKeyDown(int key) const
{
    return (::GetKeyState(key) & 0x8000) != 0;
}
