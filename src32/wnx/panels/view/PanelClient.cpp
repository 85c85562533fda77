// The panel's client window "PV.2": it finds the widget under the pointer
// (or the one holding the capture) and hands it the mouse, links widgets
// into groups with Ctrl, refits a group window after a Shift-drag, steps
// the focus widget from the keyboard, scrolls, starts and ends widget
// recording takes, and paints the widget tree.
#include <algorithm>

#include "src32/wnx/panels/draw/WidgetPaint.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/PanelDisposal.h"
#include "src32/wnx/panels/model/PanelRect.h"
#include "src32/wnx/panels/recording/WidgetRecording.h"
#include "src32/wnx/panels/view/PanelView.h"
#include "src32/wnx/panels/view/WidgetMouse.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetGroups.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"

namespace {

// Shared by every panel window: a Shift-drag in progress and the group
// window the dragged widget had before it.
bool g_shiftDrag = false;
int g_savedLinkLow = 0;
int g_savedLinkHigh = 0;
// Set from a press on a widget's face to the release: moves in between
// are drags even when the system reports one without the button (taking
// the capture makes Wine send a move of its own).
bool g_buttonHeld = false;

int lineHeight()
{
    return LineHeight > 0 ? LineHeight : 16;
}

int charWidth()
{
    return AveCharWidth > 0 ? AveCharWidth : 7;
}

// The right and bottom edges are outside, so of two rectangles sharing an edge only one contains a
// point on it.
bool inside(const PanelRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The host's own beep is preferred when it has set one; the system sound is the fallback.
void beep()
{
    if (GetPanelHost().Beep)
        GetPanelHost().Beep();
    else
        ::MessageBeep(MB_OK);
}

// A captured widget wins wherever the pointer is, so a drag goes on outside its bounds. The result
// may be null, which callers must test.
CWidget* widgetAt(CPanelView& view, int x, int y)
{
    if (CWidget* captured = view.GetCaptureWidget())
        return captured;
    return view.GetRootCluster()->HitTest(x, y);
}

void repaintWidget(CPanelView& view, CWidget* widget)
{
    view.InvalidatePanelRect(PanelGrownBy(widget->bounds, 1), true);
}

// A press acts in two stages: within the bounds it changes the focus widget or the group, and
// within the face it also starts a drag. A press while the right button is held is ignored, and
// one on an unavailable widget only beeps.
void buttonDown(CPanelView& view, HWND window, int x, int y, UINT keys, int doubleClick)
{
    if (keys & MK_RBUTTON)
        return;
    CWidget* widget = widgetAt(view, x, y);
    if (!widget)
        return;
    if (!widget->IsAvailable())
    {
        beep();
        return;
    }
    if (inside(widget->bounds, x, y))
    {
        // The first Ctrl-click picks the focus widget when there is none. Later ones toggle the
        // clicked widget in or out of the focus widget's group.
        if (keys & MK_CONTROL)
        {
            CWidget* focus = view.GetFocusWidget();
            if (!focus)
                view.SetFocusWidget(widget);
            else if (IsInGroup(focus, widget))
                LeaveGroup(focus, widget, 1);
            else
                JoinGroup(focus, widget, 1);
            repaintWidget(view, widget);
        }
        else
            view.SetFocusWidget(widget);
    }
    // A press on the label or margin ends here: it selects the widget but starts neither a take
    // nor a drag.
    if (!inside(widget->faceRect, x, y))
        return;
    if (keys & MK_SHIFT)
    {
        // A widget without partners needs no refit, so the drag flag is raised only for a real
        // group. The old window must be saved before the full range overwrites it below.
        if (GroupSize(widget) > 1)
        {
            g_savedLinkLow = widget->linkLow;
            g_savedLinkHigh = widget->linkHigh;
            g_shiftDrag = true;
        }
        widget->linkLow = widget->low;
        widget->linkHigh = widget->high;
    }
    else
        StartWidgetTake(&view, widget);
    // Must be set before the widget handles the press, since taking the capture in there can
    // already bring a move message.
    g_buttonHeld = true;
    WidgetButtonDown(view, window, widget, doubleClick, x, y, keys);
}

// After a Shift-drag the dragged widget's group window is fitted so that
// the other members keep their places against the new value.
void refitAfterShiftDrag(CPanelView& view, CWidget* widget)
{
    // With no partner left there is nothing to fit against, and the window falls back to the full
    // range without marking the panel modified.
    CWidget* other = OtherGroupMember(widget, widget);
    if (!other)
    {
        widget->linkLow = widget->low;
        widget->linkHigh = widget->high;
        return;
    }
    FitDraggedGroupWindow(widget, other, g_savedLinkLow, g_savedLinkHigh);
    view.MarkPanelModified();
}

// The widget is looked up before WidgetButtonUp, which may give up the capture, so the same widget
// is still at hand for the refit.
void buttonUp(CPanelView& view, HWND window, int x, int y, UINT keys)
{
    g_buttonHeld = false;
    CWidget* widget = widgetAt(view, x, y);
    if (widget && widget->IsAvailable())
        WidgetButtonUp(view, window, widget, x, y, keys);
    // Ends the take only after the widget has handled the release, and does so even when no widget
    // was hit.
    EndWidgetTake(&view);
    if (g_shiftDrag && widget)
    {
        g_shiftDrag = false;
        refitAfterShiftDrag(view, widget);
    }
}

// Abandons a drag. Unlike buttonUp it puts the saved group window back instead of fitting a new
// one, and it frees a pointer confined by ClipCursor.
void cancelMode(CPanelView& view, HWND window)
{
    g_buttonHeld = false;
    ::ClipCursor(nullptr);
    if (CWidget* widget = view.GetCaptureWidget())
    {
        WidgetMouseLeave(view, window, widget);
        if (g_shiftDrag)
        {
            g_shiftDrag = false;
            widget->linkLow = g_savedLinkLow;
            widget->linkHigh = g_savedLinkHigh;
        }
    }
    EndWidgetTake(&view);
}

void rightButtonUp(CPanelView& view, HWND window, int x, int y)
{
    // The high bit of GetAsyncKeyState tells that a button is down now. A capture with a button
    // down is a live drag, so the click is refused; a capture with no button down is a leftover
    // and is cancelled before the dialog opens.
    if (view.GetCaptureWidget() &&
        ((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (::GetAsyncKeyState(VK_RBUTTON) & 0x8000)))
    {
        beep();
        return;
    }
    if (view.GetCaptureWidget())
        cancelMode(view, window);
    if (CWidget* widget = view.GetRootCluster()->HitTest(x, y))
        OpenWidgetAssignDialog(&view, window, widget);
}

// Clamps only in the direction of the step, and takes max or min of the two link ends because the
// window may run backwards. In a window of 20 to 100, 95 plus 10 stops at 100, while a value of
// 110 stepped by -1 goes to 109 rather than jumping into the window.
void stepFocus(CPanelView& view, int delta)
{
    CWidget* widget = view.GetFocusWidget();
    if (!widget)
        return;
    int target = PanelOffset(widget->GetValueRaw(), delta);
    if (delta > 0)
        target = std::min(target, std::max(widget->linkLow, widget->linkHigh));
    else
        target = std::max(target, std::min(widget->linkLow, widget->linkHigh));
    MoveGroup(widget, target, 0, 0);
}

// Some of these characters share their codes with arrow keys, such as & with VK_UP and ( with
// VK_DOWN. The arrow keys themselves arrive as WM_KEYDOWN, where onKeyDown scrolls with them.
void onChar(CPanelView& view, int character)
{
    switch (character)
    {
    case '+': case '=': case '&': case '\'': stepFocus(view, 1); break;
    case '-': case '_': case '%': case '(': stepFocus(view, -1); break;
    case ']': case '}': stepFocus(view, 10); break;
    case '[': case '{': stepFocus(view, -10); break;
    default: break;
    }
}

// Works out a new origin for one bar, clamps it and repaints only if it changed. The thumb
// argument matters only for the two thumb codes; keyboard callers pass 0.
void scroll(CPanelView& view, HWND window, int bar, int code, int thumb)
{
    RECT client;
    ::GetClientRect(window, &client);
    const PanelRect panel = view.GetRootCluster()->bounds;
    const bool vertical = bar == SB_VERT;
    const int page = static_cast<int>(vertical ? client.bottom : client.right);
    const int line = vertical ? 2 * lineHeight() : 2 * charWidth();
    // The furthest origin is the part of the panel beyond the client: a bottom of 500 in a client
    // 300 high gives 200, and a panel that fits gives 0.
    const int limit =
        std::max(0, PanelDrawable(vertical ? PanelSpan(client.bottom, panel.bottom) : PanelSpan(client.right, panel.right)));
    POINT origin = view.GetScrollOrigin();
    const int old = static_cast<int>(vertical ? origin.y : origin.x);
    int next = old;
    switch (code)
    {
    case SB_LINEUP:
        if (old == 0)
            return;
        next = PanelOffset(old, -line);
        break;
    case SB_LINEDOWN:
        if (old >= limit)
            return;
        next = PanelOffset(old, line);
        break;
    case SB_PAGEUP:
        if (vertical)
            next = old < page ? 0 : old - page;
        else
        {
            if (old == 0)
                return;
            next = std::max(old - page, 0);
        }
        break;
    case SB_PAGEDOWN:
        // The sum is compared in 64 bits, and the int sum is formed only when it does not exceed
        // the limit, so it cannot overflow.
        if (vertical)
            next = int64_t(old) + page > limit ? limit : old + page;
        else
        {
            if (old >= limit)
                return;
            next = static_cast<int>(std::min<int64_t>(int64_t(old) + page, limit));
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
    {
        int low = 0, high = 0;
        ::GetScrollRange(window, bar, &low, &high);
        // Scales the thumb from the bar's range to the limit, as the two may differ: thumb 100 of
        // a range of 400 with a limit of 200 gives 50. A range of 0 would divide by zero and
        // leaves the origin unchanged.
        if (high > 0)
            next = std::min(static_cast<int>(static_cast<long long>(thumb) * limit / high), limit);
        break;
    }
    case SB_TOP:
        if (old == 0)
            return;
        next = 0;
        break;
    case SB_BOTTOM:
        if (old >= limit)
            return;
        next = limit;
        break;
    default: return;
    }
    // The final clamp holds for all codes, so a line step past either end stops at 0 or at the
    // limit.
    next = std::min(std::max(next, 0), limit);
    if (next != old)
    {
        (vertical ? origin.y : origin.x) = next;
        view.SetScrollOrigin(origin);
        ::InvalidateRect(window, nullptr, TRUE);
        ::SetScrollPos(window, bar, next, TRUE);
    }
    // Thumb scrolling brings range and position back in line with the origin, even when the origin
    // did not move.
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)
        view.UpdateScrollBars(bar);
}

LRESULT onKeyDown(CPanelView& view, HWND window, UINT message, WPARAM key, LPARAM lParam)
{
    struct Scroll
    {
        WPARAM key;
        int bar;
        int code;
    };
    // The horizontal keys can use SB_LINEUP and SB_LINEDOWN because SB_LINELEFT and SB_LINERIGHT
    // have the same values.
    static const Scroll keys[] = {
        {VK_PRIOR, SB_VERT, SB_PAGEUP}, {VK_NEXT, SB_VERT, SB_PAGEDOWN}, {VK_HOME, SB_VERT, SB_TOP},
        {VK_END, SB_VERT, SB_BOTTOM},   {VK_UP, SB_VERT, SB_LINEUP},     {VK_DOWN, SB_VERT, SB_LINEDOWN},
        {VK_LEFT, SB_HORZ, SB_LINEUP},  {VK_RIGHT, SB_HORZ, SB_LINEDOWN},
    };
    for (const Scroll& s : keys)
    {
        if (s.key != key)
            continue;
        // Scrolling during a drag would shift the panel under the pointer, so the key is refused
        // but still counts as handled.
        if (view.GetCaptureWidget())
            beep();
        else
            scroll(view, window, s.bar, s.code, 0);
        return 0;
    }
    // Mnemonics are tried only while no window of the thread holds the mouse capture; unmatched
    // keys go on to the default handler.
    if (!::GetCapture() && view.GetFrameWindow() && DispatchMnemonic(view.GetFrameWindow(), static_cast<int>(key)))
        return 0;
    return DefViewWindowProc(window, message, key, lParam);
}

void paint(CPanelView& view, HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    const POINT origin = view.GetScrollOrigin();
    ::SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    HPALETTE oldPalette = nullptr;
    if (HalftonePalette)
    {
        oldPalette = ::SelectPalette(dc, HalftonePalette, TRUE);
        ::RealizePalette(dc);
    }
    // The paint rectangle is in client coordinates, so the origin is passed along to relate it to
    // the widgets' panel coordinates.
    PaintWidget(dc, view.GetRootCluster(), &ps.rcPaint, origin);
    if (oldPalette)
        ::SelectPalette(dc, oldPalette, TRUE);
    ::EndPaint(window, &ps);
}

} // namespace

LRESULT PanelClientMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CPanelView* found = CPanelView::FromWindow(window);
    // FromWindow also climbs to parents, so the match must be checked. Messages sent while the
    // client is still being created fail it too, as the view does not know the handle yet.
    if (!found || found->GetClientWindow() != window)
        return ::DefWindowProcA(window, message, wParam, lParam);
    CPanelView& view = *found;
    // A widget's action may close this panel; it is deleted on return.
    PanelDispatch dispatch;
    const POINT origin = view.GetScrollOrigin();
    // The cast to short keeps positions left of or above the client negative, as a captured drag
    // can produce: 0xFFFB is -5, not 65531. Adding the origin turns client into panel coordinates.
    // Only the mouse messages use the result.
    const int x = static_cast<short>(LOWORD(lParam)) + origin.x;
    const int y = static_cast<short>(HIWORD(lParam)) + origin.y;
    const UINT keys = static_cast<UINT>(wParam);
    switch (message)
    {
    case WM_SIZE:
        view.UpdateFromTracks(CurrentNowForPanels(), 1);
        ::UpdateWindow(window);
        return 0;
    case WM_PAINT: paint(view, window); return 0;
    case WM_CANCELMODE: cancelMode(view, window); return 0;
    case WM_KEYDOWN: return onKeyDown(view, window, message, wParam, lParam);
    case WM_CHAR: onChar(view, static_cast<int>(wParam)); return 0;
    case WM_HSCROLL: scroll(view, window, SB_HORZ, LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_VSCROLL: scroll(view, window, SB_VERT, LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_MOUSEMOVE:
    {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        CWidget* widget = widgetAt(view, x, y);
        if (widget && widget->IsAvailable())
            WidgetMouseMove(view, window, widget, x, y, g_buttonHeld ? keys | MK_LBUTTON : keys, 0);
        return 0;
    }
    case WM_LBUTTONDOWN: buttonDown(view, window, x, y, keys, 0); return 0;
    case WM_LBUTTONDBLCLK: buttonDown(view, window, x, y, keys, 1); return 0;
    case WM_LBUTTONUP: buttonUp(view, window, x, y, keys); return 0;
    // The press is swallowed here; the assign dialog opens on the release.
    case WM_RBUTTONDOWN: return 0;
    case WM_RBUTTONUP: rightButtonUp(view, window, x, y); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}
