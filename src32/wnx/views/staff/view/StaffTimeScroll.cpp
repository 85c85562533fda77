/*
 * Moves the page of a staff view through time and down its staves, for scroll codes and for drags
 * held past a window's edge. The free functions look up the view from its window and hand over to
 * its methods, which work out a new first time or top staff, store it in the shared layout and
 * return 1 just when it changed. A time move needs a full relayout, while a row move only shifts
 * the vertical origin and repaints the pane. The edge functions build on these results to keep a
 * drag scrolling.
 */
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"

#include <algorithm>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffSizing.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

const int kLeastScrollMeasures = 128;
// While the pointer rests past an edge during a drag, the view moves on this
// often.
const int kEdgeRepeatMs = 100;

// The floors at tick 0 and measure 1 keep the result a valid measure number even when the song
// gives an earlier time.
int lastEventMeasure(const CSeq* song)
{
    return std::max(1, song->GetMeterMap()->Tick2Meas(std::max(0L, song->GetLastEventStartTime())));
}

} // namespace

int ScrollStaffTime(HWND viewWindow, int code, int measure)
{
    CStaffView* view = StaffViewOf(viewWindow);
    return view ? view->ScrollTime(code, measure) : 0;
}

int ScrollStaffRows(HWND viewWindow, int code, int staff)
{
    CStaffView* view = StaffViewOf(viewWindow);
    return view ? view->ScrollRows(code, staff) : 0;
}

// The point is pulled back onto the edge even when the view cannot move: in a window 400 wide, x =
// 412 becomes 399 and x = -5 becomes 0.
int ScrollStaffPastEdge(HWND viewWindow, HWND window, int axes, int& x, int& y)
{
    RECT client = {};
    ::GetClientRect(window, &client);
    int moved = 0;
    if ((axes & StaffEdgeTime) && (x < 0 || x >= client.right))
    {
        if (ScrollStaffTime(viewWindow, x < 0 ? StaffScrollBack : StaffScrollOn, 0))
            moved |= StaffEdgeTime;
        x = x < 0 ? 0 : std::max(0, static_cast<int>(client.right) - 1);
    }
    if ((axes & StaffEdgeRows) && (y < 0 || y >= client.bottom))
    {
        if (ScrollStaffRows(viewWindow, y < 0 ? StaffScrollBack : StaffScrollOn, 0))
            moved |= StaffEdgeRows;
        y = y < 0 ? 0 : std::max(0, static_cast<int>(client.bottom) - 1);
    }
    // Painting now, before returning, matters to callers that invert pixels, such as the ruler's
    // drop line. A paint arriving after the line was drawn would wipe it, and the next inversion
    // would then leave a stray line.
    CStaffView* view = moved ? StaffViewOf(viewWindow) : nullptr;
    if (view)
    {
        if (view->Ruler())
            ::UpdateWindow(view->Ruler());
        if (view->Pane())
            ::UpdateWindow(view->Pane());
    }
    return moved;
}

void KeepStaffEdgeScrolling(HWND window)
{
    GenerateMouseMoveWhileLButtonIsDown(window, nullptr, kEdgeRepeatMs);
}

void SetStaffScrollRange(HWND bar, int position, const CSeq* song)
{
    if (!bar)
        return;
    // With the last event in measure 40 the range ends at 128, but at position 130 it ends at 130,
    // so the thumb is never set beyond its range.
    const int last = song ? lastEventMeasure(song) : 1;
    ::SetScrollRange(bar, SB_CTL, 1, std::max({last, kLeastScrollMeasures, position}), FALSE);
    ::SetScrollPos(bar, SB_CTL, position, TRUE);
}

int CStaffView::ScrollTime(int code, int measure)
{
    CSeq* song = m_layout.song;
    if (!song || m_closing)
        return 0;
    const CMeterMap* meters = song->GetMeterMap();
    const long t = m_layout.firstTime;
    long time = t;
    switch (code)
    {
    case StaffScrollBack: time = meters->TickPrevBeat(t); break;
    case StaffScrollOn: time = meters->TickNextBeat(t); break;
    case StaffScrollPageBack: time = meters->TickPrevMeas(t); break;
    case StaffScrollPageOn: time = meters->TickNextMeas(t); break;
    case StaffScrollTo: time = meters->Mbt2Tick(std::max(1, measure), 1, 0); break;
    case StaffScrollFirst: time = 0; break;
    case StaffScrollLast: time = meters->Mbt2Tick(lastEventMeasure(song), 1, 0); break;
    // StaffScrollThumbDone ends here too.
    default: return 0;
    }
    // Returning 0 without a relayout also tells an edge drag that nothing moved, so the ruler asks
    // for no further repeat.
    if (time == t)
        return 0;
    m_layout.firstTime = time;
    // After a move by beats the page may start inside a measure, where no
    // clef or key signature is drawn.
    m_layout.lineStart = code != StaffScrollBack && code != StaffScrollOn;
    // The relayout sets the scroll bar to the new first measure.
    if (Relayout() != StaffLayoutNothing && m_rulerWnd)
        ::UpdateWindow(m_rulerWnd);
    return 1;
}

int CStaffView::ScrollRows(int code, int staff)
{
    // Kept at 0 or more for a page without staves, as the clamp below needs an upper bound no
    // lower than 0.
    const int last = std::max(0, m_layout.page.staffCount - 1);
    int top = m_layout.topStaff;
    switch (code)
    {
    case StaffScrollBack:
    case StaffScrollPageBack: top = std::max(0, top - 1); break;
    case StaffScrollOn:
    case StaffScrollPageOn: top = std::min(last, top + 1); break;
    case StaffScrollTo: top = std::clamp(staff, 0, last); break;
    case StaffScrollFirst: top = 0; break;
    case StaffScrollLast: top = last; break;
    default: return 0;
    }
    if (top == m_layout.topStaff)
        return 0;
    m_layout.topStaff = top;
    if (m_vScrollWnd)
        ::SetScrollPos(m_vScrollWnd, SB_CTL, top, TRUE);
    // Must follow the change of topStaff, from which the new origin comes.
    UpdateVerticalOrigin(m_layout);
    if (m_paneWnd)
        ::InvalidateRect(m_paneWnd, nullptr, TRUE);
    return 1;
}
