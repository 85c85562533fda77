// "SemiStatic": a static text that reports a click to its parent like a
// button (status texts and read-outs of views).
#include <cstring>
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "util/window/DrawTextNF.h"

namespace {

const char semiStaticClassName[] = "SemiStatic";

// The window's first extra slot holds the font, set by WM_CREATE or WM_SETFONT; it is borrowed, so
// painting selects it but does not delete it.
void semiStaticPaint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtrA(window, 0)));
    // The parent is asked as if for a button, so it can set the DC's colours and supply a brush.
    // This must come before the disabled colour below, or the parent's text colour would override
    // the grey.
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(window), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    HGDIOBJ oldBrush = brush ? SelectObject(dc, brush) : nullptr;
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    // Room for 128 characters and the terminator; longer text is cut when drawn.
    char text[129];
    GetWindowTextA(window, text, sizeof text);
    RECT r;
    GetClientRect(window, &r);
    InflateRect(&r, -1, 0);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    unsigned short format = DT_WORDBREAK | DT_VCENTER;
    // The low four style bits are the alignment type of a standard static control: 1 is centred, 2
    // is right, and any other value is drawn left-aligned.
    if ((style & 0xF) == 1)
        format |= DT_CENTER;
    else if ((style & 0xF) == 2)
        format |= DT_RIGHT;
    DrawTextNF(dc, r, text, -1, format);
    if (oldBrush)
        SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

LRESULT semiStaticHandle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(ShellUiFont()));
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the text first, so the repaint that follows reads the new
        // text.
        const LRESULT r = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, FALSE);
        return r;
    }
    case WM_SETFONT:
        SetWindowLongPtrA(window, 0, static_cast<LONG_PTR>(wParam));
        if (lParam)
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return GetWindowLongPtrA(window, 0);
    case WM_ENABLE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return DLGC_UNDEFPUSHBUTTON;
    // Claiming the erase is done keeps the system from clearing the window before each paint,
    // which would flicker when a read-out changes often.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: semiStaticPaint(window); return 0;
    case WM_NCPAINT:
        if (PaintSunkenBorderIfAny(window))
            return 0;
        break;
    // With the capture held, the button-up arrives here even if the pointer has left the window.
    case WM_LBUTTONDOWN: SetCapture(window); return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window)
        {
            ReleaseCapture();
            RECT r;
            GetClientRect(window, &r);
            // The casts keep the sign: a release 5 pixels left of the window arrives as 0xFFFB and
            // becomes -5, which the test below rejects.
            const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // A release outside cancels the click. The notification code 0 equals BN_CLICKED;
            // posting it lets this handler finish before the parent reacts.
            if (PtInRect(&r, pt))
                PostMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), 0),
                             reinterpret_cast<LPARAM>(window));
        }
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK semiStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exception must not pass through the system's window-message dispatch, so it ends here and
    // the message counts as handled.
    try
    {
        return semiStaticHandle(window, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

bool RegisterSemiStatic()
{
    // CS_HREDRAW repaints the whole control when its width changes, since wrapping and alignment
    // depend on the width.
    return RegisterControlClass(semiStaticClassName, semiStaticProc, CS_HREDRAW, nullptr);
}
