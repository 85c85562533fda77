/*
 * Turns mouse gestures in a graph pane into a tick range or an edit span. A drag starts by taking
 * the mouse capture, and later moves and the button-up act on the gesture just while that capture
 * is held. The drawing and erasing gestures collect pane pixels and convert them to ticks at
 * release, while the range gesture works in ticks throughout. Button-up doubles as the abort path:
 * cancel mode calls it with an abort code in place of the key flags. Feedback goes straight onto
 * the pane and is undone by inverting it again or by a full repaint.
 */
#include "src32/wnx/views/track/grid/GridTools.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/track/grid/GridView.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

const UINT kGridToolsOutOfMemory = 1;
const int kGridToolsDrawingElement = 5;
const int kGridToolsErasingElement = 6;
const int kGridToolsDragThreshold = 3;

// The keys argument of a button-up carries either mouse key flags or one of these two codes, which
// lets one handler serve both release and abort.
bool isAbort(UINT keys)
{
    return keys == GridAbortEscape || keys == GridAbortDelete;
}

RECT clientOf(HWND window)
{
    RECT r = {};
    ::GetClientRect(window, &r);
    return r;
}

// The drawn rows stop at the pane's height, or at the row of value 0 when
// that lies higher.
int yLimitFor(CGridView* view, HWND window)
{
    const int height = clientOf(window).bottom;
    const int limit = view->GetMaxValue() / view->m_nValuePerPixel;
    return limit < height ? limit : height;
}

// A filled rectangle in a colour element, as the stroke's feedback.
void fillBar(HWND window, int element, int left, int top, int right, int bottom)
{
    // Rectangle stops one pixel short of its right and bottom arguments, hence the + 1 in the
    // call: a stroke with left and right both 40 still paints column 40. The old brush and pen go
    // back before the deletes, as a GDI object must not be deleted while selected.
    HDC dc = ::GetDC(window);
    HBRUSH brush = ::CreateSolidBrush(GetElementColor(element));
    HPEN pen = ::CreatePen(PS_SOLID, 1, GetElementColor(element));
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::Rectangle(dc, left, top, right + 1, bottom + 1);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
    ::ReleaseDC(window, dc);
}

// The before-change hook runs while the old range is still set, and the notice goes out once the
// new one is in place.
void setRange(CGridView* view, HWND window, long from, long thru)
{
    view->OnBeforeSelectionChange();
    if (CTrkEvtSelection* selection = GetAppSelection())
        selection->SetTickRange(from, thru);
    NotifySelectionChanged(window);
}

} // namespace

CGridView* GridViewFromWindow(HWND window)
{
    // The cast gives null for a window of another class as well, so such a pane falls through to
    // its parent. The result can still be null and has to be tested.
    CGridView* view = dynamic_cast<CGridView*>(CBaseWindow::FromHandle(window));
    if (!view && window)
        view = dynamic_cast<CGridView*>(CBaseWindow::FromHandle(::GetParent(window)));
    return view;
}

void InvertSelectionChange(CGridView* view, HWND graph, long oldFrom, long oldThru, long newFrom, long newThru)
{
    const long right = view->XToTick(clientOf(graph).right);
    // Ticks are clamped to the visible span, so an edge scrolled out of view lands on the pane's
    // border and its strip stays inside the pane.
    auto toX = [&](long t) { return view->TickToX(std::max(std::min(t, right), view->m_tickLeft)); };
    const int oldLo = toX(std::min(oldFrom, oldThru)), oldHi = toX(std::max(oldFrom, oldThru));
    const int newLo = toX(std::min(newFrom, newThru)), newHi = toX(std::max(newFrom, newThru));
    // One past the row of value 0, because InvertRect leaves out the bottom row.
    const int bottom = view->m_nTopValue / view->m_nValuePerPixel + 1;
    HDC dc = ::GetDC(graph);
    // Each edge is handled alone by inverting the strip it moved across. This also works for
    // ranges that don't touch: going from 10..20 to 30..40 inverts 10..30 and 20..40, so 20..30
    // flips twice and stays as it was, 10..20 is cleared and 30..40 is marked.
    if (oldLo != newLo)
    {
        RECT strip = {std::min(oldLo, newLo), 0, std::max(oldLo, newLo), bottom};
        ::InvertRect(dc, &strip);
    }
    if (oldHi != newHi)
    {
        RECT strip = {std::min(oldHi, newHi), 0, std::max(oldHi, newHi), bottom};
        ::InvertRect(dc, &strip);
    }
    ::ReleaseDC(graph, dc);
}

// Select.

void CGridToolSelect::OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys)
{
    CGridView* view = GridViewFromWindow(window);
    if (doubleClick || !view)
        return;
    m_xDown = x;
    m_yDown = y;
    const long t = view->XToTick(x);
    CTrkEvtSelection* selection = GetAppSelection();
    // These two hold the band as it is marked on screen, which is the old range for the next
    // inversion. They may change only after InvertSelectionChange has used them, or stray inverted
    // strips remain.
    m_tickFrom = selection ? selection->GetFrom() : 0;
    m_tickThru = selection ? selection->GetThru() : 0;
    const long lo = std::min(m_tickFrom, m_tickThru), hi = std::max(m_tickFrom, m_tickThru);
    // A plain press might be a click or the start of a drag, so nothing changes until the pointer
    // moves far enough or the button comes up. With Ctrl or Shift the range is extended at once
    // and no capture is taken, so the moves and the release that follow are ignored.
    if (!(keys & (MK_CONTROL | MK_SHIFT)))
    {
        ::SetCapture(window);
        m_bClickPending = 1;
        return;
    }
    long from, thru;
    ExtendTickRange(lo, hi, t, &from, &thru);
    view->OnBeforeSelectionChange();
    if (selection)
        selection->SetTickRange(from, thru);
    InvertSelectionChange(view, window, m_tickFrom, m_tickThru, from, thru);
    m_tickFrom = from;
    m_tickThru = thru;
    NotifySelectionChanged(window);
}

void CGridToolSelect::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    CTool::OnMouseMove(window, x, y, keys);
    CGridView* view = GridViewFromWindow(window);
    if (!view || ::GetCapture() != window)
        return;
    const RECT pane = clientOf(window);
    bool scrolled = false;
    // Outside the pane the view scrolls one line per move, and x is pulled back to the edge so
    // that the range ends at the outermost visible tick.
    if (x < 0)
    {
        scrolled |= view->OnHScroll(SB_LINELEFT, 0) != 0;
        x = 0;
    }
    else if (x >= pane.right)
    {
        scrolled |= view->OnHScroll(SB_LINERIGHT, 0) != 0;
        x = pane.right - 1;
    }
    if (y < 0)
        scrolled |= view->OnVScroll(SB_LINEUP, 0) != 0;
    else if (y >= pane.bottom)
        scrolled |= view->OnVScroll(SB_LINEDOWN, 0) != 0;
    if (scrolled)
        ::UpdateWindow(view->GetHandle());
    if (m_bClickPending)
    {
        // Only horizontal travel counts: pressed at 50, a move to 52 is still a click and 53
        // starts the drag. A scroll starts it whatever the distance.
        if (!scrolled && std::abs(m_xDown - x) < kGridToolsDragThreshold)
            return;
        m_tickAnchor = m_tickCurrent = view->XToTick(std::max(m_xDown, 0));
        // Passing the anchor as both new edges collapses the marked band to nothing, so the drag
        // grows its own band from an empty one.
        InvertSelectionChange(view, window, m_tickFrom, m_tickThru, m_tickAnchor, m_tickAnchor);
        m_tickFrom = m_tickThru = m_tickAnchor;
        m_bClickPending = 0;
    }
    const long t = view->XToTick(std::max(x, 0));
    // Moves within one tick would invert nothing, so they are skipped. The anchor may end up on
    // either side, hence the min and max.
    if (t != m_tickCurrent)
    {
        const long from = std::min(m_tickAnchor, t), thru = std::max(m_tickAnchor, t);
        InvertSelectionChange(view, window, m_tickFrom, m_tickThru, from, thru);
        m_tickFrom = from;
        m_tickThru = thru;
        m_tickCurrent = t;
    }
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, nullptr, 100);
}

void CGridToolSelect::OnMouseUp(HWND window, int, int, UINT keys)
{
    CGridView* view = GridViewFromWindow(window);
    if (::GetCapture() != window)
        return;
    ::ReleaseCapture();
    if (!view)
        return;
    // The application's selection isn't touched during a drag, so an abort has just the trial band
    // to remove, by repainting. A pending click has drawn nothing yet.
    if (isAbort(keys))
    {
        if (m_bClickPending)
            m_bClickPending = 0;
        else
            ::InvalidateRect(window, nullptr, TRUE);
        return;
    }
    // A press without a drag sets an empty range at the pressed tick.
    if (m_bClickPending)
    {
        m_bClickPending = 0;
        const long t = view->XToTick(std::max(m_xDown, 0));
        view->OnBeforeSelectionChange();
        if (CTrkEvtSelection* selection = GetAppSelection())
            selection->SetTickRange(t, t);
        InvertSelectionChange(view, window, m_tickFrom, m_tickThru, t, t);
        m_tickFrom = m_tickThru = t;
        NotifySelectionChanged(window);
        return;
    }
    setRange(view, window, m_tickFrom, m_tickThru);
}

void CGridToolSelect::OnCancelMode(HWND window)
{
    OnMouseUp(window, 0, 0, GridAbortEscape);
}

// Freehand.

void CGridToolFreeDraw::OnMouseDown(HWND window, int, int x, int y, UINT)
{
    CGridView* view = GridViewFromWindow(window);
    if (!view)
        return;
    const int width = clientOf(window).right;
    try
    {
        // Allocated before the capture is taken: if it fails, no gesture starts and later moves
        // are ignored. At least one column is kept even for a pane of zero width.
        m_pColumns.assign(static_cast<size_t>(std::max(width, 1)), 0);
    }
    catch (const std::bad_alloc&)
    {
        m_pColumns.clear();
        ErrorBoxId(kGridToolsOutOfMemory);
        return;
    }
    m_nColumns = static_cast<int>(m_pColumns.size());
    // The bounds start crossed over so that the first point sets both. The OnMouseMove call below
    // records the press itself, so a click without movement still draws one point.
    m_xMin = m_nColumns - 1;
    m_xMax = 0;
    m_xLast = m_yLast = kGridNone;
    m_yLimit = yLimitFor(view, window);
    ::SetCapture(window);
    OnMouseMove(window, x, y, MK_LBUTTON);
}

void CGridToolFreeDraw::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    CTool::OnMouseMove(window, x, y, keys);
    if (::GetCapture() != window || m_nColumns == 0)
        return;
    if (m_xLast == kGridNone)
        m_xLast = x;
    if (m_yLast == kGridNone)
        m_yLast = y;
    const int column = std::min(std::max(x, 0), m_nColumns - 1);
    y = std::min(std::max(y, 0), m_yLimit);
    // The + 1 keeps row 0 apart from "no point": a point on row 0 is stored as 1. Just this column
    // gets an entry, so after a jump from column 10 to 14 the entries 11 to 13 stay as they were,
    // although the bar drawn below spans them.
    m_pColumns[static_cast<size_t>(column)] = y + 1;
    m_xMin = std::min(m_xMin, column);
    m_xMax = std::max(m_xMax, column);
    fillBar(window, kGridToolsDrawingElement, std::min(m_xLast, column), y, std::max(m_xLast, column), m_yLimit);
    m_xLast = column;
    m_yLast = y;
}

void CGridToolFreeDraw::OnMouseUp(HWND window, int, int, UINT keys)
{
    if (::GetCapture() != window)
        return;
    ::ReleaseCapture();
    CGridView* view = GridViewFromWindow(window);
    // Apply must run before the columns are cleared, since they hold the stroke it is to turn into
    // an edit.
    if (view && !isAbort(keys) && m_nColumns > 0 && m_xMin <= m_xMax)
        Apply(window, view->XToTick(m_xMin), view->XToTick(m_xMax));
    m_pColumns.clear();
    m_pColumns.shrink_to_fit();
    m_nColumns = 0;
    ::InvalidateRect(window, nullptr, TRUE);
}

void CGridToolFreeDraw::OnCancelMode(HWND window)
{
    OnMouseUp(window, 0, 0, GridAbortEscape);
}

// Straight line.

void CGridToolLineDraw::drawRubberLine(HWND window, int x, int y)
{
    HDC dc = ::GetDC(window);
    HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // R2_NOT inverts the pixels under the pen, so drawing the same line a second time removes it;
    // the pen's colour has no effect.
    const int oldRop = ::SetROP2(dc, R2_NOT);
    ::MoveToEx(dc, m_xStart, m_yStart, nullptr);
    ::LineTo(dc, x, y);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(window, dc);
}

void CGridToolLineDraw::OnMouseDown(HWND window, int, int x, int y, UINT)
{
    CGridView* view = GridViewFromWindow(window);
    if (!view)
        return;
    m_xStart = x;
    m_yStart = y;
    m_xLast = m_yLast = kGridNone;
    m_yLimit = yLimitFor(view, window);
    ::SetCapture(window);
}

void CGridToolLineDraw::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    CTool::OnMouseMove(window, x, y, keys);
    if (::GetCapture() != window)
        return;
    // The previous line is erased by redrawing it before the new one appears. After the press
    // there is none, which kGridNone marks.
    if (m_xLast != kGridNone && m_yLast != kGridNone)
        drawRubberLine(window, m_xLast, m_yLast);
    drawRubberLine(window, x, y);
    m_xLast = x;
    m_yLast = y;
}

void CGridToolLineDraw::OnMouseUp(HWND window, int x, int y, UINT keys)
{
    if (::GetCapture() != window)
        return;
    ::ReleaseCapture();
    CGridView* view = GridViewFromWindow(window);
    if (view && !isAbort(keys))
    {
        if (m_xLast != kGridNone && m_yLast != kGridNone)
            drawRubberLine(window, m_xLast, m_yLast);
        const int width = clientOf(window).right;
        // The rubber line follows the raw pointer, and the end point is clamped here at release.
        // Started at 120 and released at -5, xEnd becomes 0 and the span 0..120; Apply also gets
        // xEnd, because the ordered span no longer tells the line's direction.
        const int xEnd = std::min(std::max(x, 0), std::max(width - 1, 0));
        const int yEnd = std::min(std::max(y, 0), m_yLimit);
        m_xMin = std::min(m_xStart, xEnd);
        m_xMax = std::max(m_xStart, xEnd);
        Apply(window, view->XToTick(m_xMin), view->XToTick(m_xMax), xEnd, yEnd);
    }
    ::InvalidateRect(window, nullptr, TRUE);
}

void CGridToolLineDraw::OnCancelMode(HWND window)
{
    OnMouseUp(window, 0, 0, GridAbortEscape);
}

// Erase.

void CGridToolErase::OnMouseDown(HWND window, int, int x, int y, UINT)
{
    if (!GridViewFromWindow(window))
        return;
    // The span starts empty, with the minimum at the pane's width and the maximum at 0, and the
    // press is fed through OnMouseMove to open it.
    m_xMin = clientOf(window).right;
    m_xMax = 0;
    m_xLast = kGridNone;
    ::SetCapture(window);
    OnMouseMove(window, x, y, MK_LBUTTON);
}

void CGridToolErase::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    CTool::OnMouseMove(window, x, y, keys);
    if (::GetCapture() != window)
        return;
    if (m_xLast == kGridNone)
        m_xLast = x;
    x = std::max(x, 0);
    y = std::max(y, 0);
    m_xMin = std::min(m_xMin, x);
    m_xMax = std::max(m_xMax, x);
    // The bar runs from the previous x to this one, so a fast drag leaves no gaps in the feedback.
    fillBar(window, kGridToolsErasingElement, std::min(m_xLast, x), y, std::max(m_xLast, x), clientOf(window).bottom);
    m_xLast = x;
}

void CGridToolErase::OnMouseUp(HWND window, int, int, UINT keys)
{
    if (::GetCapture() != window)
        return;
    ::ReleaseCapture();
    CGridView* view = GridViewFromWindow(window);
    if (view && !isAbort(keys) && m_xMin <= m_xMax)
        Apply(window, view->XToTick(m_xMin), view->XToTick(m_xMax));
    ::InvalidateRect(window, nullptr, TRUE);
}

void CGridToolErase::OnCancelMode(HWND window)
{
    OnMouseUp(window, 0, 0, GridAbortEscape);
}
