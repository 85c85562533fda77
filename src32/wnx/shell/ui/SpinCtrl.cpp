/*
 * Draws a two-arrow spin control with a drag bar between the arrows and turns mouse presses into
 * WM_VSCROLL messages for a buddy window. A press runs a loop inside the button-down message until
 * the button is released, the capture is lost or the buddy is disabled. The left button sends line
 * steps and the right button page steps. Clock, buttons, cursor and waiting go through a
 * replaceable table, so the loop can be driven without a real mouse.
 */
#include "src32/wnx/shell/ui/SpinCtrl.h"

#include <initializer_list>

#include "src32/wnx/shell/ui/ControlClasses.h"
#include "util/window/Draw3dRect.h"

namespace {

const char spinCtrlClassName[] = "SpinCtrl";

DWORD systemNow()
{
    return GetTickCount();
}

bool systemButtonDown(bool right)
{
    const int key = right ? VK_RBUTTON : VK_LBUTTON;
    // The high bit tells whether the button is down at this moment, whether or not its release
    // message has been taken from the queue.
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

POINT systemCursor()
{
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    return pt;
}

void systemSetCursor(POINT pt)
{
    SetCursorPos(pt.x, pt.y);
}

void systemWait(DWORD milliseconds)
{
    // Returns early when new input arrives, so a press reacts before the full time is over.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

SpinEnvironment spinCtrlEnvironment = {systemNow, systemButtonDown, systemCursor, systemSetCursor, systemWait};

HWND buddyOf(HWND spin)
{
    // The buddy's handle comes from the creation parameter, stored by WM_CREATE; the control does
    // not own that window.
    return reinterpret_cast<HWND>(GetWindowLongPtrA(spin, 0));
}

RECT partRect(HWND spin, SpinPart part)
{
    RECT client;
    GetClientRect(spin, &client);
    const int h = client.bottom - client.top;
    // The arrows take two fifths each, rounded, and the middle gets the rest. A height of 20 gives
    // a cut of 8: upper 0 to 8, middle 8 to 12, lower 12 to 20.
    const int cut = MulDiv(h, 2, 5);
    RECT r = client;
    if (part == SpinUpper)
        r.bottom = client.top + cut;
    else if (part == SpinLower)
        r.top = client.bottom - cut;
    else
    {
        r.top = client.top + cut;
        r.bottom = client.bottom - cut;
    }
    return r;
}

void drawTriangle(HDC dc, RECT r, bool up, bool enabled)
{
    InflateRect(&r, -2, -2);
    // In a part too small for the margin the arrow is left out rather than drawn inside out.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const int mid = (r.left + r.right) / 2;
    POINT pts[3];
    if (up)
    {
        pts[0] = {mid, r.top};
        pts[1] = {r.left, r.bottom - 1};
        pts[2] = {r.right - 1, r.bottom - 1};
    }
    else
    {
        pts[0] = {mid, r.bottom - 1};
        pts[1] = {r.left, r.top};
        pts[2] = {r.right - 1, r.top};
    }
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(enabled ? BLACK_BRUSH : DKGRAY_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(enabled ? BLACK_PEN : NULL_PEN));
    Polygon(dc, pts, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void spinCtrlPaint(HWND spin)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(spin, &ps);
    const bool enabled = IsWindowEnabled(spin) != FALSE;
    for (SpinPart part : {SpinUpper, SpinMiddle, SpinLower})
        Draw3dRectOutset(dc, partRect(spin, part));
    drawTriangle(dc, partRect(spin, SpinUpper), true, enabled);
    drawTriangle(dc, partRect(spin, SpinLower), false, enabled);
    EndPaint(spin, &ps);
}

// Inverting twice restores the pixels, so runPress calls this once to show the part pressed and
// once to show it released.
void invertPart(HWND spin, SpinPart part)
{
    HDC dc = GetDC(spin);
    RECT r = partRect(spin, part);
    InvertRect(dc, &r);
    ReleaseDC(spin, dc);
}

void step(HWND spin, HWND buddy, int code)
{
    // Sent, not posted, so the buddy has handled the step before the press loop goes on. The
    // spin's handle takes the place of a scroll bar's.
    SendMessageA(buddy, WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(spin));
}

bool stillPressed(HWND spin, HWND buddy, bool right)
{
    return GetCapture() == spin && IsWindowEnabled(buddy) && spinCtrlEnvironment.buttonDown(right);
}

// Dispatches what is queued until the queue is empty or the deadline came.
void pumpUntil(DWORD deadline)
{
    MSG msg;
    // The signed difference survives the tick counter's wrap: a deadline of 5 seen at 0xFFFFFFFB
    // is still 10 ms ahead, where a plain comparison would call it past.
    while (static_cast<long>(deadline - spinCtrlEnvironment.now()) > 0 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void runPress(HWND spin, POINT point, bool right)
{
    HWND buddy = buddyOf(spin);
    // The capture test also stops a second press from starting inside the first, since the loop
    // dispatches messages and another button-down could arrive here.
    if (GetCapture() || !buddy || !IsWindowEnabled(buddy))
        return;
    const SpinPart part = SpinPartAt(spin, point);
    if (part == SpinNone)
        return;
    invertPart(spin, part);
    // Without WS_TABSTOP the control borrows the focus for the press and hands it to the buddy
    // afterwards.
    const bool takesFocus = !(GetWindowLongA(spin, GWL_STYLE) & WS_TABSTOP);
    if (takesFocus)
        SetFocus(spin);
    SetCapture(spin);
    HCURSOR dragCursor = nullptr, previousCursor = nullptr;
    if (part == SpinMiddle)
    {
        dragCursor = LoadCursorA(GetControlResourceModule(), "SPINCTRL_DRAG");
        previousCursor = SetCursor(dragCursor ? dragCursor : LoadCursor(nullptr, IDC_SIZENS));
    }
    POINT pressScreen = point;
    ClientToScreen(spin, &pressScreen);
    const int lineCode = part == SpinUpper ? SB_LINEUP : SB_LINEDOWN;
    const int pageCode = part == SpinUpper ? SB_PAGEUP : SB_PAGEDOWN;
    // The first step is due at once. After a press at time t the next falls due at t +
    // SpinFirstDelay, and later ones follow at SpinRepeatDelay.
    DWORD nextStep = spinCtrlEnvironment.now();
    DWORD delay = SpinFirstDelay;
    while (stillPressed(spin, buddy, right))
    {
        pumpUntil(nextStep);
        // Dispatched messages may have taken the capture or disabled the buddy, so the state is
        // tested again before a step is sent.
        if (!stillPressed(spin, buddy, right))
            break;
        if (part == SpinMiddle)
        {
            const POINT at = spinCtrlEnvironment.cursor();
            // Sideways movement is ignored. A press at row 300 with the pointer now at 297 sends
            // one upward step, however far it moved.
            if (at.y != pressScreen.y)
            {
                const bool upwards = at.y < pressScreen.y;
                step(spin, buddy, right ? (upwards ? SB_PAGEUP : SB_PAGEDOWN) : (upwards ? SB_LINEUP : SB_LINEDOWN));
                // Putting the pointer back on its starting row makes each movement count from the
                // same place and keeps the screen edge from ending the drag.
                spinCtrlEnvironment.setCursor({at.x, pressScreen.y});
            }
            spinCtrlEnvironment.wait(50);
            continue;
        }
        POINT at = spinCtrlEnvironment.cursor();
        ScreenToClient(spin, &at);
        // Sliding off the pressed arrow ends the press; coming back does not resume it.
        if (SpinPartAt(spin, at) != part)
            break;
        const DWORD now = spinCtrlEnvironment.now();
        if (static_cast<long>(nextStep - now) <= 0)
        {
            step(spin, buddy, right ? pageCode : lineCode);
            // Counted from now rather than from the missed due time, so a slow buddy does not
            // cause a burst of catch-up steps.
            nextStep = now + delay;
            delay = SpinRepeatDelay;
        }
        else
        {
            spinCtrlEnvironment.wait(nextStep - now);
        }
    }
    if (part == SpinMiddle)
    {
        SetCursor(previousCursor);
        if (dragCursor)
            DestroyCursor(dragCursor);
    }
    // Another window may have taken the capture meanwhile, and releasing it then would break that
    // window's own drag.
    if (GetCapture() == spin)
        ReleaseCapture();
    // Handling a step or a dispatched message may have destroyed either window, hence the tests
    // here and below.
    if (takesFocus && IsWindow(buddy))
        SetFocus(buddy);
    if (IsWindow(spin))
        invertPart(spin, part);
}

LRESULT spinCtrlHandle(HWND spin, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE: {
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(spin, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // Does not return until the press is over, so the matching button-up needs no case here.
        runPress(spin, pt, message == WM_RBUTTONDOWN);
        return 0;
    }
    case WM_ENABLE: InvalidateRect(spin, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT: spinCtrlPaint(spin); return 0;
    case WM_NCPAINT:
        if (PaintSunkenBorderIfAny(spin))
            return 0;
        break;
    default: break;
    }
    return DefWindowProcA(spin, message, wParam, lParam);
}

LRESULT CALLBACK spinCtrlProc(HWND spin, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return spinCtrlHandle(spin, message, wParam, lParam);
    }
    catch (...)
    {
        // An exception in mid-press would leave the capture held, and runPress refuses to start
        // while this thread has one.
        ReleaseCapture();
        return 0;
    }
}

} // namespace

SpinEnvironment SetSpinEnvironment(const SpinEnvironment* replacement)
{
    // The old table is returned so that a caller can put it back; null restores the system's
    // functions.
    const SpinEnvironment previous = spinCtrlEnvironment;
    spinCtrlEnvironment = replacement ? *replacement
                              : SpinEnvironment{systemNow, systemButtonDown, systemCursor, systemSetCursor, systemWait};
    return previous;
}

SpinPart SpinPartAt(HWND spin, POINT client)
{
    for (SpinPart part : {SpinUpper, SpinLower, SpinMiddle})
    {
        const RECT r = partRect(spin, part);
        // PtInRect leaves out the bottom edge, so a point on a border belongs to one part: at
        // height 20, row 8 is the middle.
        if (PtInRect(&r, client))
            return part;
    }
    return SpinNone;
}

bool RegisterSpinCtrl()
{
    // A system colour index plus 1 stands for a brush in a window class, so the button face colour
    // fills the background without a brush to free.
    return RegisterControlClass(spinCtrlClassName, spinCtrlProc, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}
