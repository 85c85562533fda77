// Dragging a track by its name to another row of the track list: armed by
// the press, running after 300 ms or a move of more than 2 pixels, shown as
// an inverted frame that follows the pointer by whole rows (scrolling the
// rows at the pane's edges), and released onto the target row, which
// renumbers the tracks as one undoable step.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>
#include <cstdlib>

#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/views/track/TrackNumbering.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

// The rectangle is drawn by XOR, so a second call with the same rectangle erases the first.
// m_bDragDrawn records which of the two states the screen is in, and m_rcDrag may change only
// while the frame is erased.
void DrawDragFrame(HWND pane, const RECT& rect)
{
    HDC dc = ::GetDC(pane);
    DrawXorRect(dc, rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
    ::ReleaseDC(pane, dc);
}

} // namespace

void CTrackView::ArmRowDrag(POINT press)
{
    m_nDragMode = kRowDragArmed;
    m_nDragTrack = m_nCurTrack;
    ::SetTimer(m_hwndTrackList, kRowDragTimer, kRowDragDelay, nullptr);
    ::SetCapture(m_hwndTrackList);
    ::SetFocus(m_hwndTrackList);
    const int top = RowTop(m_nCurTrack);
    m_rcDrag = {0, top, m_nSplitCols * TrackUnitX() - 1, top + RowHeight()};
    m_bDragDrawn = false;
    m_xDragOrigin = press.x;
    m_yDragOrigin = press.y;
    m_dxGrab = press.x - m_rcDrag.left;
    m_dyGrab = press.y - m_rcDrag.top;
}

void CTrackView::OnRowDragTimer()
{
    ::KillTimer(m_hwndTrackList, kRowDragTimer);
    // KillTimer does not remove a WM_TIMER already in the queue, so a late one can arrive after
    // the drag has started or ended; the mode check drops it.
    if (m_nDragMode != kRowDragArmed)
        return;
    m_nDragMode = kRowDragging;
    DrawDragFrame(m_hwndTrackList, m_rcDrag);
    m_bDragDrawn = true;
}

void CTrackView::OnRowDragMove(POINT point)
{
    if (m_nDragMode == kRowDragArmed)
    {
        if (std::abs(point.x - m_xDragOrigin) <= 2 && std::abs(point.y - m_yDragOrigin) <= 2)
            return;
        ::KillTimer(m_hwndTrackList, kRowDragTimer);
        m_nDragMode = kRowDragging;
        DrawDragFrame(m_hwndTrackList, m_rcDrag);
        m_bDragDrawn = true;
    }
    if (m_nDragMode != kRowDragging)
        return;
    const int R = std::max(1, RowHeight());
    RECT client = {};
    ::GetClientRect(m_hwndTrackList, &client);
    // The old frame goes before any scrolling, because scrolled pixels would carry it to a place
    // where a second XOR could no longer erase it.
    if (m_bDragDrawn)
        DrawDragFrame(m_hwndTrackList, m_rcDrag);
    m_bDragDrawn = false;
    bool scrolled = false;
    if (point.y < m_yRows && m_nTopTrack > 0)
    {
        ScrollTracks(-1);
        ::OffsetRect(&m_rcDrag, 0, R);
        scrolled = true;
    }
    else if (point.y >= client.bottom && m_nTopTrack < 255)
    {
        ScrollTracks(1);
        ::OffsetRect(&m_rcDrag, 0, -R);
        scrolled = true;
    }
    // The pending repaints are done now, before the new frame is drawn; a later repaint would wipe
    // the frame and the next XOR would then leave one behind.
    if (scrolled)
    {
        ::UpdateWindow(m_hwndTrackList);
        ::UpdateWindow(m_hwndClips);
    }
    // The frame can step one row too high here, which the clamp below corrects: with top track 0,
    // R and m_yRows 32, top 32 and point.y 10, top becomes 0 and is set back to 32.
    while (point.y < m_rcDrag.top && m_rcDrag.top >= m_yRows)
        ::OffsetRect(&m_rcDrag, 0, -R);
    while (point.y > m_rcDrag.bottom && m_rcDrag.bottom <= client.bottom)
        ::OffsetRect(&m_rcDrag, 0, R);
    if (m_rcDrag.top < m_yRows)
    {
        m_rcDrag.top = m_yRows;
        m_rcDrag.bottom = m_yRows + R;
    }
    DrawDragFrame(m_hwndTrackList, m_rcDrag);
    m_bDragDrawn = true;
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(m_hwndTrackList, nullptr, 100);
}

void CTrackView::OnRowDragRelease(POINT)
{
    // EndRowDrag resets the mode, so it is read first.
    const int mode = m_nDragMode;
    EndRowDrag();
    if (mode != kRowDragging)
        return;
    const int R = std::max(1, RowHeight());
    // Adding half a row rounds to the nearest one: with R 32, m_yRows 32 and top 96, (16 + 96 -
    // 32) / 32 gives row 2.
    const int row = std::max(0, static_cast<int>((R / 2 + m_rcDrag.top - m_yRows) / R));
    const int target = std::max(0, std::min(255, m_nTopTrack + row));
    const int dragged = m_nDragTrack;
    m_nDragTrack = -1;
    if (target == dragged || dragged < 0)
        return;
    MoveTrackTo(dragged, target);
    const int xUnits = (m_dxGrab + m_rcDrag.left) / TrackUnitX();
    SetCurrentCell(xUnits, target - m_nTopTrack);
}

void CTrackView::EndRowDrag()
{
    // The clips pane's drags use the same m_nDragMode, so they must pass through here untouched.
    if (m_nDragMode != kRowDragArmed && m_nDragMode != kRowDragging)
        return;
    ::KillTimer(m_hwndTrackList, kRowDragTimer);
    if (m_bDragDrawn)
        DrawDragFrame(m_hwndTrackList, m_rcDrag);
    m_bDragDrawn = false;
    m_nDragMode = kDragIdle;
    ::ClipCursor(nullptr);
    if (::GetCapture() == m_hwndTrackList)
        ::ReleaseCapture();
}
