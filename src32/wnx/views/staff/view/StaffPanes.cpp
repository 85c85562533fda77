// The staff pane ("SV.2"), where the page is drawn, and the ruler ("SV.3")
// with the markers and the shown measures. Both find their view through the
// parent view window.
#include "src32/wnx/views/staff/view/StaffView.h"

LRESULT StaffPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CStaffView* view = StaffViewOf(::GetParent(window));
    if (view && message == WM_PAINT)
    {
        view->PaintPane(window);
        return 0;
    }
    if (view)
        switch (message)
        {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_CANCELMODE:
        case WM_CAPTURECHANGED:
        case WM_TIMER:
        case WM_RBUTTONDOWN: return view->OnPaneMouse(window, message, wParam, lParam);
        default: break;
        }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

LRESULT StaffRulerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CStaffView* view = StaffViewOf(::GetParent(window));
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    if (message != WM_PAINT)
        return view->OnRulerMessage(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    view->PaintRuler(dc, ps.rcPaint);
    ::EndPaint(window, &ps);
    return 0;
}
