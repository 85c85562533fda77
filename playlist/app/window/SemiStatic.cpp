/*
 * Registers and runs a window class for a text control whose parent decides its colours. The
 * window procedure keeps the font handle in the window's extra bytes and leaves the text to
 * DefWindowProc; a new text invalidates the window, and painting reads font, text and alignment
 * style back. Mouse clicks are posted to the parent as WM_COMMAND. The class must be registered
 * before a window of it is created.
 */
#include "playlist/app/window/SemiStatic.h"

#include "playlist/app/program/SrkGlobals.h"
#include "util/window/Draw3dRect.h"
#include "util/window/DrawTextNF.h"

namespace {

LRESULT SemiStaticPaint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::GetWindowLongPtrA(window, 0)));
    // The parent may set the text colour on this dc as well as return the brush, so it is asked
    // before the text is drawn. A null brush leaves the old background.
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        ::SendMessageA(::GetParent(window), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    RECT rect;
    ::GetClientRect(window, &rect);
    if (brush)
        ::FillRect(dc, &rect, brush);
    // Set after the parent's answer, so the gray wins over the parent's text colour.
    if (!::IsWindowEnabled(window))
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNSHADOW));
    // Room for 128 characters and the terminator; a longer text is cut.
    char text[129];
    const int length = ::GetWindowTextA(window, text, sizeof text);
    const LONG style = ::GetWindowLongA(window, GWL_STYLE);
    unsigned short format = DT_VCENTER | DT_WORDBREAK;
    if ((style & SS_TYPEMASK) == SS_CENTER)
        format |= DT_CENTER;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        format |= DT_RIGHT;
    ::SetBkMode(dc, TRANSPARENT);
    DrawTextNF(dc, rect, text, length, format);
    ::SelectObject(dc, oldFont);
    ::EndPaint(window, &ps);
    return 0;
}

LRESULT CALLBACK SemiStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        switch (message)
        {
        case WM_CREATE:
            ::SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(g_srk.normalFont));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETTEXT:
        {
            // The default procedure stores the text first, so that the repaint reads the new one.
            const LRESULT result = ::DefWindowProcA(window, message, wParam, lParam);
            ::InvalidateRect(window, nullptr, FALSE);
            return result;
        }
        case WM_ENABLE:
            ::InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_PAINT:
            return SemiStaticPaint(window);
        case WM_NCPAINT:
            if (::GetWindowLongA(window, GWL_STYLE) & WS_BORDER)
            {
                HDC dc = ::GetWindowDC(window);
                // GetWindowDC has its origin at the window's corner, so the screen rectangle is
                // moved there: (200,100)-(300,120) becomes (0,0)-(100,20).
                RECT rect;
                ::GetWindowRect(window, &rect);
                ::OffsetRect(&rect, -rect.left, -rect.top);
                Draw3dRectInset(dc, rect);
                ::ReleaseDC(window, dc);
                return 0;
            }
            break;
        case WM_SETFONT:
            ::SetWindowLongPtrA(window, 0, static_cast<LONG_PTR>(wParam));
            if (LOWORD(lParam))
                ::InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return ::GetWindowLongPtrA(window, 0);
        // Posted, not sent, so the parent handles it after this message has returned. A double
        // click posts code 0 first, then 5.
        case WM_LBUTTONDOWN:
            ::PostMessageA(::GetParent(window), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(window), 0),
                           reinterpret_cast<LPARAM>(window));
            return 0;
        case WM_LBUTTONDBLCLK:
            ::PostMessageA(::GetParent(window), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(window), 5),
                           reinterpret_cast<LPARAM>(window));
            return 0;
        default:
            break;
        }
    }
    catch (...)
    {
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

bool RegisterSemiStatic(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(instance, "SemiStatic", &wc))
        return true;
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive.
    wc.style = CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = SemiStaticProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "SemiStatic";
    return ::RegisterClassA(&wc) != 0;
}
