// The splitter bar ("NV.5") between the note pane and the controller pane:
// dragging it sets the controller pane's height (0 to 132 pixels).
#include <algorithm>

#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/pianoroll/NoteViewRecord.h"

LRESULT NoteSplitterWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    switch (message)
    {
    case WM_LBUTTONDOWN: ::SetCapture(window); return 0;
    case WM_CANCELMODE:
        if (::GetCapture() == window)
            ::ReleaseCapture();
        return 0;
    case WM_LBUTTONUP:
    {
        if (::GetCapture() != window)
            return 0;
        ::ReleaseCapture();
        // The pane's new top is where the button came up, in the view's
        // client coordinates.
        POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::MapWindowPoints(window, view->GetHwnd(), &p, 1);
        RECT client;
        ::GetClientRect(view->GetHwnd(), &client);
        const int H = std::max(LineHeight, 8);
        int height = client.bottom - CNoteView::s_cyButton - p.y - H / 3 - 2 * ::GetSystemMetrics(SM_CYBORDER);
        height = std::min(std::max(height, 0), kNoteMaxCtrlPaneHeight);
        view->m_nCtrlPaneHeight = height;
        // The fully open pane shows the kind's whole range.
        if (height == kNoteMaxCtrlPaneHeight)
            view->m_nCtrlTopValue = view->GetControllerMax();
        view->OnSize(SIZE_RESTORED, client.right, client.bottom);
        return 0;
    }
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}
