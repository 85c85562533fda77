/*
 * Turns mouse input on buttons, knobs and sliders into value changes. The four entry points at the
 * end dispatch on the widget kind. Hovering over a knob or slider takes the view's capture and
 * previews a number kept in hoverValue; a press then commits that number, and moves with the
 * button held drag the value. Shift limits a change to the one widget, otherwise its group moves.
 * Release gives up the capture and sends momentary widgets back to their release value.
 */
#include "src32/wnx/panels/view/WidgetMouse.h"

#include <algorithm>

#include "src32/wnx/panels/draw/WidgetPaint.h"
#include "src32/wnx/panels/view/PanelView.h"
#include "src32/wnx/panels/widgets/WidgetGeometry.h"
#include "src32/wnx/panels/widgets/WidgetGroups.h"
#include "src32/wnx/panels/widgets/WidgetKinds.h"
#include "src32/wnx/shell/program/FrameHandles.h"

namespace {

int linkMin(CWidget* w)
{
    // linkLow may be larger than linkHigh, so the bounds are sorted on each use. With linkLow 100
    // and linkHigh 20 the range is 20 to 100, and toLinkRange turns 127 into 100 and 5 into 20.
    return std::min(w->linkLow, w->linkHigh);
}

int linkMax(CWidget* w)
{
    return std::max(w->linkLow, w->linkHigh);
}

int toLinkRange(CWidget* w, int v)
{
    return std::min(std::max(v, linkMin(w)), linkMax(w));
}

bool insideFace(CWidget* w, int x, int y)
{
    // Right and bottom are exclusive: a face from 10 to 30 contains 29 but not 30.
    return x >= w->faceRect.left && x < w->faceRect.right && y >= w->faceRect.top && y < w->faceRect.bottom;
}

// The preview and capture of hovering need the panel to be the active
// document window.
bool panelIsActive(CPanelView& view)
{
    // Without an MDI client there is no other document window to compare with, so the panel counts
    // as active.
    if (!MdiClientWindow)
        return true;
    const HWND active = reinterpret_cast<HWND>(::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, 0));
    return active == view.GetFrameWindow();
}

// The widget alone takes a value and redraws what moved.
void setAlone(CPanelView& view, CWidget* w, int value)
{
    // The old value must be read before SetValue, because RedrawWidgetValue needs it to know what
    // moved.
    const int old = w->GetValueRaw();
    w->SetValue(value, 1, w, 0);
    view.RedrawWidgetValue(w, old);
}

// Draws the preview number straight to the window without changing the widget's value. The leave
// functions therefore redraw the value text to bring the real number back.
void showHover(CPanelView& view, CWidget* w, int value)
{
    if (!view.HasWindow())
        return;
    HDC dc = view.GetPreparedDC();
    DrawWidgetValueNumber(dc, w, value);
    view.ReleasePreparedDC(dc);
}

// Shift is judged by its state at release, which may differ from its state at the press.
void returnToRelease(CWidget* w, UINT keys)
{
    if (!w->momentary)
        return;
    if (keys & MK_SHIFT)
        w->SetValue(w->releaseValue, 1, nullptr, 0);
    else
        MoveGroup(w, w->releaseValue, 0, 0);
}

// Buttons.

void widgetMouseButtonDown(CWidget* w, UINT keys)
{
    // Shift toggles between the widget's own low and high; a plain press toggles the group between
    // the link bounds. A value in between goes to the lower end first: with bounds 0 and 127, 64
    // becomes 0 and the next press gives 127.
    if (keys & MK_SHIFT)
    {
        w->SetValue(w->GetValueRaw() == w->low ? w->high : w->low, 1, nullptr, 0);
        return;
    }
    MoveGroup(w, w->GetValueRaw() == linkMin(w) ? linkMax(w) : linkMin(w), 1, 0);
}

// Knobs.

int knobValueAt(CWKnob* w, int x, int y)
{
    int cx = 0, cy = 0;
    KnobCentre(PanelDrawable(w->faceRect), &cx, &cy);
    return KnobValueOfPoint(w->low, w->high, cx, cy, x, y);
}

void knobLeave(CPanelView& view, CWKnob* w)
{
    if (view.GetCaptureWidget() != w)
        return;
    view.ReleaseCaptureWidget(w);
    view.RedrawValueText(w);
}

// With the button held, only the widget that owns the capture follows the pointer, so a drag begun
// elsewhere changes nothing here. With the button up, the move is a hover.
void knobMove(CPanelView& view, HWND window, CWKnob* w, int x, int y, UINT keys, int force)
{
    if (view.GetCaptureWidget() == w && (keys & MK_LBUTTON))
    {
        const int v = toLinkRange(w, knobValueAt(w, x, y));
        // An unchanged value is skipped unless forced; the press from knobDown is forced so that
        // it reaches the group even when the value stays the same.
        if (v == w->GetValueRaw() && !force)
            return;
        if (keys & MK_SHIFT)
            setAlone(view, w, v);
        else
            MoveGroup(w, v, force, 0);
        return;
    }
    if (keys & MK_LBUTTON)
        return;
    if (!insideFace(w, x, y))
    {
        knobLeave(view, w);
        return;
    }
    const int v = toLinkRange(w, knobValueAt(w, x, y));
    if (!view.GetCaptureWidget())
    {
        if (!panelIsActive(view))
            return;
        // Holding the capture keeps moves coming after the pointer has left the face, which is how
        // the insideFace test above gets to end the hover.
        view.TakeCaptureWidget(w, window);
    }
    w->hoverValue = v;
    showHover(view, w, v);
}

void knobDown(CPanelView& view, HWND window, CWKnob* w, int x, int y, UINT keys)
{
    // Without a preceding hover there is no fresh hoverValue, so the value is taken from the
    // pressed point by a forced move. If another widget keeps the capture, knobMove does nothing.
    if (view.GetCaptureWidget() != w)
    {
        view.TakeCaptureWidget(w, window);
        knobMove(view, window, w, x, y, MK_LBUTTON, 1);
        return;
    }
    // The hover already holds the capture, so the press commits the number that was on display
    // rather than computing a new one.
    if (keys & MK_SHIFT)
    {
        if (w->hoverValue != w->GetValueRaw())
            setAlone(view, w, w->hoverValue);
    }
    else
        MoveGroup(w, w->hoverValue, 1, 0);
}

void knobUp(CPanelView& view, CWKnob* w, UINT keys)
{
    if (view.GetCaptureWidget() != w)
        return;
    // Once the capture is free, the next move over a face starts a new hover.
    view.ReleaseCaptureWidget(w);
    returnToRelease(w, keys);
}

// Sliders.

int sliderCoordinate(CWSlider* w, int x, int y)
{
    return w->geometry.horizontal ? x : y;
}

int sliderValueAt(CWSlider* w, int c)
{
    return SliderValueOfCoordinate(w->geometry, w->low, w->high, c);
}

// A move of one pixel along the track from the last coordinate: the
// candidate value one step further, when that value sits at the last
// coordinate (the range is finer than the track). Returns 1 and sets
// *value when it is such a step; -1 when the step would leave the link
// range; 0 when it is not a fine step.
int fineStep(CWSlider* w, int c, int* value)
{
    // Example for a horizontal slider with value 500 and last coordinate 50: the pointer moves to
    // 51, the candidate is 501, and if that value still lies at pixel 50 the step is accepted. If
    // 501 lay at another pixel, the result would be 0 and the caller would map the coordinate
    // directly.
    const int k = w->lastPointer;
    if (k == CWSlider::kNoPointer)
        return 0;
    // High values lie to the right on a horizontal slider and upward, at smaller y, on a vertical
    // one.
    const int towardHigh = PanelOffset(k, w->geometry.horizontal ? 1 : -1);
    const int towardLow = PanelOffset(k, w->geometry.horizontal ? -1 : 1);
    int candidate;
    if (c == towardHigh)
    {
        // At the link bound a one-pixel move outward gives -1, and the callers then ignore the
        // move entirely.
        if (w->GetValueRaw() >= linkMax(w))
            return -1;
        candidate = w->GetValueRaw() + 1;
        if (candidate > linkMax(w))
            return -1;
    }
    else if (c == towardLow)
    {
        if (w->GetValueRaw() <= linkMin(w))
            return -1;
        candidate = w->GetValueRaw() - 1;
        if (candidate < linkMin(w))
            return -1;
    }
    else
        return 0;
    if (SliderPositionOfValue(w->geometry, w->low, w->high, candidate) != k)
        return 0;
    *value = candidate;
    return 1;
}

// Puts the pointer back onto the last coordinate, so that it stays on the
// thumb while the value steps.
void holdPointer(CPanelView& view, HWND window, CWSlider* w, int x, int y)
{
    // The incoming point includes the scroll origin, which must come off before the conversion to
    // screen coordinates. With origin 40 and last coordinate 50, the client position is 10. Unless
    // the pointer is put back, the next pixel of travel would be two away from lastPointer and no
    // longer count as a fine step.
    POINT p = {x, y};
    if (w->geometry.horizontal)
        p.x = w->lastPointer;
    else
        p.y = w->lastPointer;
    const POINT origin = view.GetScrollOrigin();
    p.x -= origin.x;
    p.y -= origin.y;
    ::ClientToScreen(window, &p);
    ::SetCursorPos(p.x, p.y);
}

void sliderLeave(CPanelView& view, CWSlider* w)
{
    if (view.GetCaptureWidget() != w)
        return;
    view.ReleaseCaptureWidget(w);
    // Forgetting the coordinate keeps the next entry from being taken for a one-pixel step.
    w->lastPointer = CWSlider::kNoPointer;
    view.RedrawValueText(w);
}

void sliderDrag(CPanelView& view, HWND window, CWSlider* w, int x, int y, UINT keys, int force)
{
    const int v = w->GetValueRaw();
    const int c = sliderCoordinate(w, x, y);
    int value = v;
    const int step = fineStep(w, c, &value);
    if (step < 0)
        return;
    // lastPointer stays as it is on a fine step, so each further pixel of travel adds or removes
    // one more value.
    if (step > 0)
        holdPointer(view, window, w, x, y);
    else
    {
        const PanelRect& t = w->geometry.track;
        // Past the ends of the track the drag keeps the end position: on a track from 20 to 120, a
        // pointer at 150 counts as 120. Further movement out there is then dropped as unchanged.
        const int limited = w->geometry.horizontal ? std::min(std::max(c, t.left), t.right)
                                                   : std::min(std::max(c, t.top), t.bottom);
        if (limited == w->lastPointer && !force)
            return;
        w->lastPointer = limited;
        value = toLinkRange(w, sliderValueAt(w, limited));
    }
    if (value == v && !force)
        return;
    if (keys & MK_SHIFT)
        setAlone(view, w, value);
    else
        MoveGroup(w, value, force, 0);
}

void sliderHover(CPanelView& view, HWND window, CWSlider* w, int x, int y)
{
    if (!insideFace(w, x, y))
    {
        if (view.GetCaptureWidget())
            sliderLeave(view, w);
        return;
    }
    const int c = sliderCoordinate(w, x, y);
    if (view.GetCaptureWidget())
    {
        // The panel can lose activation during a hover, so this is checked again on each move and
        // ends the preview.
        if (!panelIsActive(view))
        {
            sliderLeave(view, w);
            return;
        }
        int value = 0;
        // The step counts from the widget's actual value, not from hoverValue, and the pointer is
        // not held. From value 500 the preview offers 501 or 499 and goes no further by fine
        // steps.
        const int step = fineStep(w, c, &value);
        if (step < 0)
            return;
        if (step > 0)
            w->hoverValue = value;
        else
        {
            if (c == w->lastPointer)
                return;
            w->lastPointer = c;
            w->hoverValue = toLinkRange(w, sliderValueAt(w, c));
        }
    }
    else
    {
        if (!panelIsActive(view))
            return;
        view.TakeCaptureWidget(w, window);
        w->hoverValue = toLinkRange(w, sliderValueAt(w, c));
        w->lastPointer = c;
    }
    showHover(view, w, w->hoverValue);
}

void sliderMove(CPanelView& view, HWND window, CWSlider* w, int x, int y, UINT keys, int force)
{
    if (view.GetCaptureWidget() == w && (keys & MK_LBUTTON))
        sliderDrag(view, window, w, x, y, keys, force);
    else if (!(keys & MK_LBUTTON))
        sliderHover(view, window, w, x, y);
}

void sliderDown(CPanelView& view, HWND window, CWSlider* w, int x, int y, UINT keys)
{
    if (view.GetCaptureWidget() != w)
    {
        view.TakeCaptureWidget(w, window);
        // With no last coordinate, fineStep returns 0 and the forced move maps the pressed pixel
        // directly.
        w->lastPointer = CWSlider::kNoPointer;
        sliderMove(view, window, w, x, y, MK_LBUTTON, 1);
        return;
    }
    // A group move is sent even for an unchanged value, while the widget alone is set only when
    // the previewed value differs.
    if (!(keys & MK_SHIFT))
        MoveGroup(w, w->hoverValue, 1, 0);
    else if (w->hoverValue != w->GetValueRaw())
        setAlone(view, w, w->hoverValue);
}

void sliderUp(CPanelView& view, HWND window, CWSlider* w, int x, int y, UINT keys)
{
    if (view.GetCaptureWidget())
    {
        view.ReleaseCaptureWidget(w);
        w->lastPointer = CWSlider::kNoPointer;
    }
    returnToRelease(w, keys);
    // After a release on the face, the pointer is moved across the track to its last row or
    // column, keeping its position along the track. For a horizontal slider with track bottom 80,
    // y becomes 79.
    if (insideFace(w, x, y))
    {
        POINT p = {x, y};
        if (w->geometry.horizontal)
            p.y = PanelDrawable(PanelOffset(w->geometry.track.bottom, -1));
        else
            p.x = PanelDrawable(PanelOffset(w->geometry.track.right, -1));
        const POINT origin = view.GetScrollOrigin();
        p.x -= origin.x;
        p.y -= origin.y;
        ::ClientToScreen(window, &p);
        ::SetCursorPos(p.x, p.y);
    }
}

} // namespace

void WidgetButtonDown(CPanelView& view, HWND window, CWidget* widget, int, int x, int y, UINT keys)
{
    switch (widget->GetKind())
    {
    case WidgetButton: widgetMouseButtonDown(widget, keys); break;
    case WidgetKnob: knobDown(view, window, static_cast<CWKnob*>(widget), x, y, keys); break;
    case WidgetSlider: sliderDown(view, window, static_cast<CWSlider*>(widget), x, y, keys); break;
    default: break;
    }
}

void WidgetMouseMove(CPanelView& view, HWND window, CWidget* widget, int x, int y, UINT keys, int force)
{
    // Buttons have no hover or drag, so moves over them fall through to the default; they act on
    // press and release only.
    switch (widget->GetKind())
    {
    case WidgetKnob: knobMove(view, window, static_cast<CWKnob*>(widget), x, y, keys, force); break;
    case WidgetSlider: sliderMove(view, window, static_cast<CWSlider*>(widget), x, y, keys, force); break;
    default: break;
    }
}

void WidgetButtonUp(CPanelView& view, HWND window, CWidget* widget, int x, int y, UINT keys)
{
    switch (widget->GetKind())
    {
    case WidgetButton: returnToRelease(widget, keys); break;
    case WidgetKnob: knobUp(view, static_cast<CWKnob*>(widget), keys); break;
    case WidgetSlider: sliderUp(view, window, static_cast<CWSlider*>(widget), x, y, keys); break;
    default: break;
    }
}

void WidgetMouseLeave(CPanelView& view, HWND, CWidget* widget)
{
    switch (widget->GetKind())
    {
    case WidgetKnob: knobLeave(view, static_cast<CWKnob*>(widget)); break;
    case WidgetSlider: sliderLeave(view, static_cast<CWSlider*>(widget)); break;
    default: break;
    }
}
