// The controller pane ("NV.6") and its value scale ("NV.7"): one kind of
// value of the view's track drawn as vertical bars over beat, measure and
// value rules, velocities at their notes' starts, and the pane's vertical
// scrolling over the kind's value range.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

// The value of m_nCtrlKind that stands for the pitch wheel.
const int kWheelKind = 1;
// The middle of the wheel's range 0 to 16383. Bars grow up or down from it, and the scale
// subtracts it so that the wheel at rest reads 0.
const int kWheelCentre = 8192;

// LineTo leaves out the end pixel, so a caller that needs the last pixel has to pass a point one
// further on.
void line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// Draws a label "%d " ending at xRight; align 0 puts its top at y, 1
// centres it on y, 2 puts its bottom at y.
void drawScaleLabel(HDC dc, int xRight, int y, int value, int align)
{
    // Room for the longest label the scale makes, "-8192 ", and its terminator.
    char text[16];
    // The trailing space keeps the digits off the right edge.
    std::snprintf(text, sizeof text, "%d ", value);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    const int top = align == 0 ? y : align == 1 ? y - size.cy / 2 : y - size.cy;
    ::TextOutA(dc, xRight - size.cx, top, text, static_cast<int>(std::strlen(text)));
}

} // namespace

// Paints back to front: beat lines, measure lines, value rules, markers and then the bars, so that
// the bars end up on top of the rules.
void CNoteView::PaintControllerPane(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaintBackground(window, &ps);
    if (!dc)
        return;
    const RECT& p = ps.rcPaint;
    RECT q;
    ::GetClientRect(window, &q);
    const ValueGeometry g = ValueAxis();
    const int max = g.maxValue;
    // Nothing lies below the row of value 0.
    const int yZero = std::min(g.ValueToY(0), static_cast<int>(p.bottom));
    // With no song there are no meters to draw from, and a paint area wholly below value 0 has
    // nothing to show. EndPaint still has to match the paint begun above.
    if (p.top >= yZero || !CurrentSeq)
    {
        ::EndPaint(window, &ps);
        return;
    }
    // A value just below the bottom row, used to skip bars that would not reach into the pane.
    // With top value 100, scale 1 and a height of 50 it is 100 - 51 = 49.
    const int lowValue = std::max(0, g.topValue - g.scale * (static_cast<int>(q.bottom) + 1));
    const long tickRight = XToTick(q.right);
    const CMeterMap& meters = *CurrentSeq->GetMeterMap();
    HGDIOBJ oldPen = ::SelectObject(dc, GetRulesPen());
    // Beat lines are left out when they would crowd together. At 120 ticks per quarter the limit
    // is 15: a zoom of 7 gives 100 / 7 = 14 and draws them, a zoom of 6 gives 16 and does not.
    if ((100 / m_nZoomTime) * m_nPPQ / 120 <= m_nPPQ / 8)
        for (long t = meters.TickNextBeat(std::max(m_tickLeft - 1, 0L)); t < tickRight; t = meters.TickNextBeat(t))
        {
            const int x = TickToX(t);
            if (x >= p.left && x <= p.right)
                line(dc, x, p.top, x, yZero);
        }
    ::SelectObject(dc, GetMajorRulesPen());
    // The search moves on from the tick it is given, so for a left edge past 0 it starts one tick
    // earlier; otherwise a measure right on the edge would get no line.
    for (long t = meters.TickNextMeas(std::max(m_tickLeft - 1, 0L)); t < tickRight; t = meters.TickNextMeas(t))
    {
        const int x = TickToX(t);
        if (x >= p.left && x <= p.right)
            line(dc, x, p.top, x, yZero);
    }
    ::SelectObject(dc, GetRulesPen());
    // Four equal bands: steps of 32 for a maximum of 127 and of 4096 for 16383. The maximum itself
    // gets no rule.
    const int step = (max + 1) / 4;
    for (int v = 0; v <= max; v += step)
        line(dc, p.left, g.ValueToY(v), p.right, g.ValueToY(v));
    DrawMarkerLines(dc, p, tickRight);

    if (m_pTrack)
    {
        CTrkEvtSelection* selection = GetAppSelection();
        CStreamPtrArray* streams = m_pTrack->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            ::SelectObject(dc, GetEventsPen());
            // Events stand in time order, so the loop can start at the left edge and stop at the
            // first event past the right one.
            for (int i = std::max(0, stream->IndexForTimeGE(m_tickLeft)); i < stream->GetLength(); ++i)
            {
                const CEvent e = stream->GetAt(i);
                if (e.GetTime() >= tickRight)
                    break;
                int value = 0;
                if (!GetControllerValue(e, &value))
                    continue;
                // Velocities, controllers and RPNs stand on the value-0 row,
                // aftertouch and NRPNs reach to the bottom of the painted
                // area, the wheel reaches from its centre.
                int y0 = yZero, y1 = 0;
                // These kinds divide by the scale, rounding to the nearest row. With top value
                // 16383 and scale 128, a wheel value of 8192 gives (16383 - 8256) / 128 + 1 = 64,
                // the same row as the centre below.
                if (m_nCtrlKind == kWheelKind || m_nCtrlKind >= 4)
                    y1 = (g.topValue - (value + g.scale / 2)) / g.scale + 1;
                else
                    y1 = std::max(g.topValue - value, 0);
                if (m_nCtrlKind == kWheelKind)
                    y0 = (g.topValue - kWheelCentre) / g.scale + 1;
                else if (m_nCtrlKind == 2 || m_nCtrlKind == 5)
                    y0 = p.bottom;
                // The wheel is exempt because its bar starts at the centre: a value below the pane
                // can still have a bar that crosses it.
                if (m_nCtrlKind != kWheelKind && value < lowValue)
                    continue;
                long a = 0, b = 0;
                // Selected events are drawn in black, others in the events pen.
                const bool selected = selection && selection->IsEventSelected(stream, i, 0, &a, &b);
                ::SelectObject(dc, selected ? ::GetStockObject(BLACK_PEN) : GetEventsPen());
                const int x = TickToX(e.GetTime());
                // A bar of no length would be invisible, for example a wheel event at the centre,
                // so a small black dot with a white middle marks it.
                if (y1 == y0)
                {
                    HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
                    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
                    ::Ellipse(dc, x - 2, y0 - 2, x + 3, y0 + 3);
                    ::SetPixel(dc, x, y0, RGB(255, 255, 255));
                    ::SelectObject(dc, brush);
                    ::SelectObject(dc, pen);
                    continue;
                }
                // LineTo stops one pixel short, so the end moves one pixel further away from the
                // start, whichever way the bar points.
                y1 += y1 > y0 ? 1 : -1;
                // Two lines side by side make the bar two pixels wide.
                line(dc, x, y0, x, y1);
                line(dc, x + 1, y0, x + 1, y1);
            }
        }
    }
    ::SelectObject(dc, oldPen);
    ::EndPaint(window, &ps);
}

// Labels the rows on which the controller pane draws its value rules, plus the maximum.
void CNoteView::PaintValueScale(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    // Without a UI font the device context keeps its own, and there is nothing to put back at the
    // end.
    HGDIOBJ oldFont = UiFont ? ::SelectObject(dc, UiFont) : nullptr;
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    // The same axis as the bars use, so labels and rules line up.
    const ValueGeometry g = ValueAxis();
    const bool wheel = m_nCtrlKind == kWheelKind;
    // Wheel values are shown relative to the centre: 0, 8192 and 16383 read -8192, 0 and 8191.
    const int offset = wheel ? kWheelCentre : 0;
    const int step = (g.maxValue + 1) / 4;
    // The inner labels are centred on their rules: 32, 64 and 96 for a maximum of 127.
    for (int v = step; v < g.maxValue; v += step)
        drawScaleLabel(dc, client.right, g.ValueToY(v), v - offset, 1);
    // The two end labels lie inside the range, the maximum hanging below its row and the 0
    // standing above its own, so that neither is cut in half at the pane's edge.
    drawScaleLabel(dc, client.right, g.ValueToY(g.maxValue), g.maxValue - offset, 0);
    drawScaleLabel(dc, client.right, g.ValueToY(0), -offset, 2);
    if (oldFont)
        ::SelectObject(dc, oldFont);
    ::EndPaint(window, &ps);
}

// Brings the scroll bar in line with the value axis. Call it after a change to the top value, as
// ScrollValues does.
void CNoteView::UpdateValueScrollBar()
{
    if (!m_hwndCtrlScroll)
        return;
    ValueGeometry g = ValueAxis();
    const ValueScrollBar bar = ValueScrollBarFor(g);
    // Stored after the scroll bar has been worked out, so whatever top value that step leaves in g
    // becomes the view's own.
    m_nCtrlTopValue = g.topValue;
    // The range is set without a redraw and the position with one, so the bar is drawn once.
    if (bar.enabled)
    {
        ::EnableWindow(m_hwndCtrlScroll, TRUE);
        ::SetScrollRange(m_hwndCtrlScroll, SB_CTL, 0, bar.rangeEnd, FALSE);
        ::SetScrollPos(m_hwndCtrlScroll, SB_CTL, bar.position, TRUE);
    }
    else
        ::EnableWindow(m_hwndCtrlScroll, FALSE);
}

// Returns 1 when the top value moved and 0 when the request changed nothing, in which case neither
// the panes nor the scroll bar are touched.
int CNoteView::ScrollValues(int code, int position)
{
    ValueGeometry g = ValueAxis();
    if (!ValueScroll(g, code, position))
        return 0;
    m_nCtrlTopValue = g.topValue;
    if (code == SB_LINEUP || code == SB_LINEDOWN)
    {
        // One pixel row: the drawn pixels move and one new row is painted.
        const int dy = code == SB_LINEUP ? 1 : -1;
        for (HWND pane : {m_hwndCtrl, m_hwndScale})
            if (pane)
            {
                ::UpdateWindow(pane);
                ::ScrollWindow(pane, 0, dy, nullptr, nullptr);
                ::UpdateWindow(pane);
            }
    }
    else
        invalidatePanes({m_hwndCtrl, m_hwndScale});
    UpdateValueScrollBar();
    return 1;
}

// Hands painting to the view and mouse, timer and cancel messages to the current value tool.
// Without a view or a tool, default handling takes over.
LRESULT ControllerPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view || !view->m_pValueTool)
        return ::DefWindowProcA(window, message, wParam, lParam);
    // The cast through short keeps the sign: with the mouse captured, a point 5 pixels left of the
    // pane arrives as 65531 and has to become -5.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    // Holds the MK_ key flags for the mouse messages; the other cases do not use it.
    const UINT keys = static_cast<UINT>(wParam);
    switch (message)
    {
    case WM_PAINT: view->PaintControllerPane(window); return 0;
    case WM_CANCELMODE: view->m_pValueTool->OnCancelMode(window); return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse mid-gesture: the gesture ends as
        // cancelled. A tool's own release lets the capture go once idle.
        if (reinterpret_cast<HWND>(lParam) != window)
            view->m_pValueTool->OnCancelMode(window);
        return 0;
    case WM_TIMER: view->m_pValueTool->OnTimer(window, wParam); return 0;
    case WM_MOUSEMOVE: view->m_pValueTool->OnMouseMove(window, x, y, keys); return 0;
    case WM_LBUTTONDOWN: view->m_pValueTool->OnMouseDown(window, 0, x, y, keys); return 0;
    case WM_LBUTTONUP: view->m_pValueTool->OnMouseUp(window, x, y, keys); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

// The scale takes no input of its own: apart from painting, its messages get default handling.
LRESULT ValueScaleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (view && message == WM_PAINT)
    {
        view->PaintValueScale(window);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}
