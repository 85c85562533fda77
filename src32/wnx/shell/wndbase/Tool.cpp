/*
 * Supplies the default behaviour of a mouse tool: a move shows the tool's cursor, and a button
 * release or a cancel gives up the mouse capture. A press does nothing here, so a derived tool
 * that captures on a press can leave the release to the base.
 */
#include "src32/wnx/shell/wndbase/Tool.h"

namespace {

void releaseCaptureOf(HWND window)
{
    // ReleaseCapture names no window, so without this test it would also end a capture held by
    // another window.
    if (window && ::GetCapture() == window)
        ::ReleaseCapture();
}

} // namespace

CTool::CTool(HCURSOR cursor) : m_hCursor(cursor) {}

CTool::~CTool()
{
    if (m_hCursor && ::GetCursor() == m_hCursor)
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

void CTool::OnMouseDown(HWND, int, int, int, UINT) {}

void CTool::OnMouseMove(HWND, int, int, UINT)
{
    SetCursor();
}

void CTool::OnMouseUp(HWND window, int, int, UINT)
{
    releaseCaptureOf(window);
}

void CTool::OnCancelMode(HWND window)
{
    releaseCaptureOf(window);
}

void CTool::OnModifierChange(int) {}

void CTool::SetCursor()
{
    if (m_hCursor)
        ::SetCursor(m_hCursor);
}

void CTool::RefreshCursor()
{
    POINT at;
    if (::GetCursorPos(&at))
        ::SetCursorPos(at.x, at.y);
}
