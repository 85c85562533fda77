#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/views/AppViews.h"

LRESULT DefViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETCURSOR:
        MouseViewWindow = window;
        // Focus follows the mouse when the user asked for it, and for the
        // right button so a context menu works on the view under it.
        if (window != ActiveViewWindow && (Settings.winAutoActivate || (::GetKeyState(VK_RBUTTON) & 0x8000)))
            ::SetFocus(window);
        break;
    case WM_MOUSEACTIVATE:
        if (Settings.winEat1stClick && window != MouseViewWindow)
        {
            const int hit = LOWORD(lParam);
            return (hit == HTCLIENT || hit == HTVSCROLL || hit == HTHSCROLL) ? MA_ACTIVATEANDEAT : MA_ACTIVATE;
        }
        return MA_ACTIVATE;
    case WM_MDIACTIVATE:
        if (reinterpret_cast<HWND>(lParam) == window)
            ActiveViewWindow = window;
        if (reinterpret_cast<HWND>(wParam) == window)
            MouseViewWindow = window;
        return 0;
    default:
        break;
    }
    return ::DefMDIChildProcA(window, message, wParam, lParam);
}
