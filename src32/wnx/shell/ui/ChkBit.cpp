// "ChkBit": a two-state push button showing a text (WS_TABSTOP) or a
// bitmap named by its text. A completed click toggles it and tells the
// parent (0); a double click tells 5 and keeps the state; a right click 8.
#include <new>
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "util/window/SysColorBitmap.h"

namespace {

const char className[] = "ChkBit";
enum ChkBitNotification
{
    ChkBitClicked = 0,
    ChkBitDoubleClicked = 5,
    ChkBitRightClicked = 8
};

// Per-window state. checked is the value the parent asks for, pressed is how the button is drawn;
// they differ only between a press and its release. A click on an unchecked button sets pressed at
// the press, then checked at the release; the next click leaves pressed alone at the press and
// clears both at the release.
struct ChkBitState
{
    bool pressed = false;
    bool checked = false;
    HFONT font = nullptr;
    bool doubleClick = false;
    bool checkedAtPress = false;
};

// The pointer lives at offset 0 of the window's extra bytes, so the class must reserve room for
// it. Null before WM_CREATE and after WM_DESTROY.
ChkBitState* stateOf(HWND window)
{
    return reinterpret_cast<ChkBitState*>(GetWindowLongPtrA(window, 0));
}

// Posted, not sent: the parent reacts after the mouse handler has finished with the state and
// repainted, so it may even destroy the button in response.
void chkBitNotify(HWND window, int code)
{
    PostMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code),
                 reinterpret_cast<LPARAM>(window));
}

// UpdateWindow paints at once instead of waiting for the queue to run dry, so the button follows
// the mouse without lag.
void repaintNow(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void drawBitmap(HDC dc, const RECT& client, HWND window, const ChkBitState& s, COLORREF face, bool enabled)
{
    char text[65], name[65];
    GetWindowTextA(window, text, sizeof text);
    StripMnemonicPairs(text, name, sizeof name);
    // The same choice as the face colour in chkBitPaint, so that the picture's background merges
    // with the button's.
    const int faceIndex = enabled && s.checked && s.pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE;
    HBITMAP bitmap = LoadSysColorBitmap(GetControlResourceModule(), name, enabled ? 0 : 1,
                                        enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW, COLOR_BTNSHADOW, faceIndex,
                                        COLOR_BTNHIGHLIGHT);
    (void)face;
    if (!bitmap)
        return; // a missing picture leaves the button plain
    BITMAP bm;
    GetObjectA(bitmap, sizeof bm, &bm);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const int w = client.right - client.left, h = client.bottom - client.top;
    // A picture too large in either direction is shrunk to fit inside the edge: 32x32 in a 24x24
    // button becomes 22x22 at (1,1), or 20x20 at (2,2) when pressed. A smaller one keeps its size
    // and is centred: 16x16 lands at (4,4), or (5,5) when pressed.
    if (bm.bmWidth > w || bm.bmHeight > h)
    {
        const int in = s.pressed ? 2 : 1;
        StretchBlt(dc, in, in, w - 2 * in, h - 2 * in, memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    }
    else
    {
        const int shift = s.pressed ? 1 : 0;
        BitBlt(dc, (w - bm.bmWidth) / 2 + shift, (h - bm.bmHeight) / 2 + shift, bm.bmWidth, bm.bmHeight, memory, 0,
               0, SRCCOPY);
    }
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void chkBitPaint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const ChkBitState& s = *stateOf(window);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    RECT client;
    GetClientRect(window, &client);
    // The light face needs checked as well as pressed: a first press only sinks the button, and
    // the face brightens at the release.
    const COLORREF face = GetSysColor(enabled && s.checked && s.pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE);
    SetBkColor(dc, face);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    if (GetWindowLongA(window, GWL_STYLE) & WS_TABSTOP)
    {
        char text[65];
        GetWindowTextA(window, text, sizeof text);
        HGDIOBJ old = s.font ? SelectObject(dc, s.font) : nullptr;
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
        SetBkMode(dc, TRANSPARENT);
        RECT r = client;
        if (s.pressed)
            OffsetRect(&r, 1, 0);
        DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (old)
            SelectObject(dc, old);
    }
    else
    {
        drawBitmap(dc, client, window, s, face, enabled);
    }
    if (s.pressed)
    {
        DrawEdge(dc, &client, BDR_SUNKENINNER, BF_TOPLEFT);
        DrawEdge(dc, &client, BDR_RAISEDOUTER, BF_BOTTOMRIGHT | BF_SOFT);
    }
    else
    {
        DrawEdge(dc, &client, BDR_RAISEDINNER | BDR_RAISEDOUTER, BF_RECT | BF_SOFT);
    }
    EndPaint(window, &ps);
}

LRESULT chkBitHandle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ChkBitState* s = stateOf(window);
    switch (message)
    {
    case WM_CREATE: {
        ChkBitState* state = new (std::nothrow) ChkBitState();
        // -1 makes the window's creation fail, so no button exists without its state.
        if (!state)
            return -1;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
        return 0;
    }
    case WM_DESTROY:
        delete s;
        // Later messages such as WM_NCDESTROY still arrive; the cleared slot sends them to the
        // default procedure instead of to freed memory.
        SetWindowLongPtrA(window, 0, 0);
        return 0;
    default: break;
    }
    if (!s)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message)
    {
    case BM_GETCHECK:
    case BM_GETSTATE: return s->checked ? 1 : 0;
    case BM_SETCHECK: {
        const bool state = wParam != 0;
        // Both are compared because a call in the middle of a press finds them different and must
        // bring them together again.
        if (state != s->checked || state != s->pressed)
        {
            s->checked = s->pressed = state;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return DLGC_RADIOBUTTON;
    // Painting fills the whole client area itself; erasing with the class brush first would only
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: chkBitPaint(window); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Capture brings the release here even when the mouse has left the button.
        SetCapture(window);
        s->checkedAtPress = s->checked;
        s->doubleClick = message == WM_LBUTTONDBLCLK;
        if (!s->pressed)
        {
            s->pressed = true;
            repaintNow(window);
        }
        return 0;
    case WM_LBUTTONUP:
        // Without the capture there was no press here, or it was cancelled, and the release must
        // not toggle.
        if (GetCapture() != window)
            return 0;
        ReleaseCapture();
        // A double click arrives as press, release, double-click press, release. The first release
        // has already toggled and sent 0; this one sends 5 and returns the drawing to checked, so
        // the pair toggles once in all.
        if (s->doubleClick)
        {
            chkBitNotify(window, ChkBitDoubleClicked);
            s->pressed = s->checked;
        }
        else
        {
            s->checked = !s->checked;
            s->pressed = s->checked;
            chkBitNotify(window, ChkBitClicked);
        }
        repaintNow(window);
        return 0;
    case WM_RBUTTONDOWN: SetCapture(window); return 0;
    case WM_RBUTTONUP:
        if (GetCapture() == window)
        {
            ReleaseCapture();
            chkBitNotify(window, ChkBitRightClicked);
        }
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == window)
        {
            // With the capture gone, the button-up that may still follow is ignored.
            ReleaseCapture();
            s->checked = s->pressed = s->checkedAtPress;
            repaintNow(window);
        }
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A C++ exception must not pass through Windows' message dispatch, so it ends here and the message
// counts as handled.
LRESULT CALLBACK chkBitProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return chkBitHandle(window, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

bool RegisterChkBit()
{
    return RegisterControlClass(className, chkBitProc, CS_DBLCLKS, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}
