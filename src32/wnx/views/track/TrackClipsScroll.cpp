// Scrolling of the track view's panes: the time scroll bar (counting
// measures) and time scrolling of the clips pane, the track scroll bar
// shared by both panes, and the clips pane's reaction to update hints.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/module/MulDiv32.h"

// Reads the bar's present state first and writes only what differs.
void CTrackView::UpdateTimeScrollBar()
{
    if (!m_hwndTimeScroll || !CurrentSeq)
        return;
    const CMeterMap* meter = CurrentSeq->GetMeterMap();
    const int last = meter->Tick2Meas(CurrentSeq->GetEndTime());
    // At least 2, so a song ending in measure 1 still gets the range 1 to 3. The position is
    // capped too, because the pane can be scrolled past the song's end.
    const int max = std::max(last, 2);
    const int pos = std::min(meter->Tick2Meas(m_tLeft), max);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    ::GetScrollInfo(m_hwndTimeScroll, SB_CTL, &info);
    const bool moves = info.nPos != pos;
    // When the position is about to change as well, the redraw is left to SetScrollPos, so the bar
    // is painted once.
    if (info.nMax != max + 1 || info.nMin != 1)
        ::SetScrollRange(m_hwndTimeScroll, SB_CTL, 1, max + 1, moves ? FALSE : TRUE);
    if (moves)
        ::SetScrollPos(m_hwndTimeScroll, SB_CTL, pos, TRUE);
}

// Returns 1 if the pane moved and 0 if not. Line steps shift the existing pixels and return early;
// the other codes set m_tLeft and fall through to a full repaint.
int CTrackView::ScrollTime(int code, int position)
{
    if (!CurrentSeq)
        return 0;
    const ClipsGeometry g = Geometry();
    const int U = TrackUnitX();
    const int V = TrackUnitY();
    switch (code)
    {
    case SB_LINELEFT:
        // One step is m_nPPQ ticks and shifts the picture by m_nZoomTime pixels, so the two must
        // stand for the same distance. Outstanding painting is finished before m_tLeft changes,
        // since it belongs to the old origin.
        if (m_tLeft >= m_nPPQ)
        {
            ::UpdateWindow(m_hwndClips);
            m_tLeft -= m_nPPQ;
            ::ScrollWindow(m_hwndClips, m_nZoomTime, 0, nullptr, nullptr);
            ::UpdateWindow(m_hwndClips);
            // Redraws five units of the ruler band at the edge where new time appears, even if the
            // scroll uncovered less.
            RECT end = {0, V, 5 * U, 2 * V};
            ::RedrawWindow(m_hwndClips, &end, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            UpdateTimeScrollBar();
            return 1;
        }
        if (m_tLeft <= 0)
            return 0;
        // The rest is shorter than a step, so no pixel shift fits and the pane is repainted. With
        // 480 ticks a step, 1000 goes to 520, 40 and then 0.
        m_tLeft = 0;
        break;
    case SB_LINERIGHT:
    {
        ::UpdateWindow(m_hwndClips);
        m_tLeft += m_nPPQ;
        ::ScrollWindow(m_hwndClips, -m_nZoomTime, 0, nullptr, nullptr);
        ::UpdateWindow(m_hwndClips);
        RECT end = {m_cxClips - 5 * U - 1, V, m_cxClips, 2 * V};
        ::RedrawWindow(m_hwndClips, &end, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        UpdateTimeScrollBar();
        return 1;
    }
    case SB_PAGELEFT:
    {
        // Three quarters of the pane's width, so that a quarter of the old view stays visible for
        // orientation.
        const long d = g.Ticks((m_cxClips * 3) / 4);
        if (d < m_tLeft)
            m_tLeft -= d;
        else if (m_tLeft <= 0)
            return 0;
        else
            m_tLeft = 0;
        break;
    }
    case SB_PAGERIGHT: m_tLeft += g.Ticks((m_cxClips * 3) / 4); break;
    // The thumb position is a measure number, as set by UpdateTimeScrollBar, and becomes the tick
    // where that measure starts.
    case SB_THUMBTRACK: m_tLeft = std::max(0L, CurrentSeq->GetMeterMap()->Mbt2Tick(position, 1, 0)); break;
    case SB_TOP:
        if (m_tLeft <= 0)
            return 0;
        m_tLeft = 0;
        break;
    case SB_BOTTOM: m_tLeft += g.Ticks(m_cxClips); break;
    default: return 0;
    }
    if (m_hwndClips)
        ::InvalidateRect(m_hwndClips, nullptr, TRUE);
    UpdateTimeScrollBar();
    return 1;
}

namespace {

// A pane's client area below the header, which track scrolling moves.
RECT RowsArea(HWND pane, int yRows)
{
    RECT rows = {};
    ::GetClientRect(pane, &rows);
    rows.top = yRows;
    return rows;
}

} // namespace

// Moves both panes together so their rows stay level, and returns 1 only if the top track changed.
// Single lines scroll pixels; larger jumps invalidate the rows.
int CTrackView::ScrollTracks(int code, int position)
{
    // At least 1, because the row height is a divisor in the next line.
    const int H = std::max(1, RowHeight());
    const int visible = std::max(0, (m_cyClips - m_yRows) / H);
    // The highest top track that still fills the pane from 256 rows. With 460 pixels of rows at 20
    // each, 23 are visible and the last top is 233.
    const int last = 256 - visible;
    auto scrollBoth = [&](int dy) {
        for (HWND pane : {m_hwndTrackList, m_hwndClips})
        {
            if (!pane)
                continue;
            // The same rectangle serves as scroll area and clip, which keeps the header still.
            const RECT rows = RowsArea(pane, m_yRows);
            ::ScrollWindow(pane, 0, dy, &rows, &rows);
            ::UpdateWindow(pane);
        }
    };
    int top = m_nTopTrack;
    switch (code)
    {
    case SB_LINEUP:
        if (m_nTopTrack <= 0)
            return 0;
        // Must change before scrollBoth, whose UpdateWindow paints the uncovered row at once from
        // the new top.
        m_nTopTrack -= 1;
        scrollBoth(H);
        ::SetScrollPos(m_hwndTrackScroll, SB_CTL, m_nTopTrack, TRUE);
        return 1;
    case SB_LINEDOWN:
        if (m_nTopTrack >= last)
            return 0;
        m_nTopTrack += 1;
        scrollBoth(-H);
        ::SetScrollPos(m_hwndTrackScroll, SB_CTL, m_nTopTrack, TRUE);
        return 1;
    case SB_PAGEUP: top = m_nTopTrack < visible ? 0 : m_nTopTrack - visible; break;
    case SB_PAGEDOWN: top = std::min(last, m_nTopTrack + visible); break;
    case SB_THUMBTRACK: top = std::min(last, position); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = last; break;
    default: return 0;
    }
    // Catches a negative thumb position, and a negative last when more than 256 rows fit.
    top = std::max(0, top);
    if (top == m_nTopTrack)
        return 0;
    m_nTopTrack = top;
    for (HWND pane : {m_hwndTrackList, m_hwndClips})
    {
        if (!pane)
            continue;
        const RECT rows = RowsArea(pane, m_yRows);
        ::InvalidateRect(pane, &rows, TRUE);
    }
    ::SetScrollPos(m_hwndTrackScroll, SB_CTL, m_nTopTrack, TRUE);
    return 1;
}

// Steps of one use the line codes and so shift pixels; other steps become an absolute position.
// From top track 10, a delta of -15 gives 0, and a delta of 0 does nothing.
void CTrackView::ScrollTracks(int delta)
{
    if (delta == -1)
        ScrollTracks(SB_LINEUP, 0);
    else if (delta == 1)
        ScrollTracks(SB_LINEDOWN, 0);
    else if (delta)
        ScrollTracks(SB_THUMBTRACK, std::max(0, m_nTopTrack + delta));
}

namespace {

// Invalidates one half of a selection change: the rows of its tracks over
// its time range and the clips that hold its Thru.
void InvalidateSelectionHalf(CTrackView* view, const SelectionChangeRecord::Half& half)
{
    const ClipsGeometry g = view->Geometry();
    for (int i = 0; i < half.tracks.GetCount(); ++i)
    {
        const int n = half.tracks.GetAt(i);
        // The range is cut to the visible times and widened by a pixel on both sides to take in
        // its edges.
        RECT row = {g.X(std::max(half.from, view->m_tLeft)) - 1, g.RowTop(n),
                    g.X(std::min(half.thru, g.RightTime())) + 1, g.RowTop(n) + g.rowHeight};
        // Rows above the top track would fall outside the rows area, so they are skipped.
        if (n >= view->m_nTopTrack)
            ::InvalidateRect(view->m_hwndClips, &row, TRUE);
        CTrack* track = nullptr;
        if (CurrentSeq && CurrentSeq->GetTracks()->Lookup(n, &track) && track)
        {
            const CStreamPtrArray* streams = track->GetStreams();
            for (int k = 0; k < streams->GetCount(); ++k)
            {
                CStream* s = streams->GetAt(k);
                // Relies on the clips being ordered by start time: the first one starting at or
                // after Thru ends the search.
                if (!s || s->GetStartTime() >= half.thru)
                    break;
                if (s->GetStartTime() <= half.thru && half.thru <= s->GetEndTime())
                    view->InvalidateClip(s);
            }
        }
        view->InvalidateNumberCell(n);
    }
}

} // namespace

// Repaints as little as each change allows, and does nothing while the pane does not exist. Only
// the low 16 bits of the code select the case.
void CTrackView::OnClipsHint(unsigned code, LPARAM value)
{
    HWND pane = m_hwndClips;
    if (!pane)
        return;
    code &= 0xFFFF;
    switch (code)
    {
    case HINT_MARKERS:
    case HINT_TEMPO:
        // Sorted before the repaint, since HitTestMarker stops at the first marker later than the
        // pointer.
        if (CurrentSeq)
            CurrentSeq->GetMarkerMap()->Sort(0);
        ::InvalidateRect(pane, nullptr, TRUE);
        return;
    // Listed so that they do not reach the default case, which would repaint the whole pane.
    case HINT_KEY:
    case HINT_INSTRUMENTS:
    case HINT_TRACK_PROPS:
    case HINT_TRACK_PORT:
    case HINT_TRACK_BANK:
    case HINT_TRACK_PATCH:
    case HINT_SONG_CLOSED: return;
    case HINT_SELECTION:
    {
        m_setClipTracks.RemoveAll();
        // With a record, the old and the new half are both invalidated, to clear one highlight and
        // draw the other. A null value means the extent is unknown, so everything is repainted.
        const auto* record = reinterpret_cast<const SelectionChangeRecord*>(value);
        if (record)
        {
            InvalidateSelectionHalf(this, record->previous);
            InvalidateSelectionHalf(this, record->current);
            InvalidateRuler();
        }
        else
        {
            UpdateTimeScrollBar();
            ::InvalidateRect(pane, nullptr, TRUE);
            InvalidateNumberColumn();
        }
        return;
    }
    case HINT_NOW: ShowNow(static_cast<long>(value)); return;
    case HINT_TRACK_EVENTS:
    case 20:
    {
        const int track = static_cast<int>(value);
        if (CTrkEvtSelection* selection = FindAppSelection())
            selection->AddTrackToScope(track);
        // Track -1 stands for all tracks.
        if (track == -1)
            ::InvalidateRect(pane, nullptr, TRUE);
        else
            InvalidateTrackRow(pane, track);
        UpdateTimeScrollBar();
        return;
    }
    case HINT_TIMEBASE:
    {
        // The low word holds the old timebase and the high word the new one. Going from 480 to 960
        // turns a left edge of 1920 into 3840, the same musical place; a zero in either word skips
        // the rescaling and so a division by zero.
        const int oldPPQ = static_cast<int>(value & 0xFFFF);
        const int newPPQ = static_cast<int>((value >> 16) & 0xFFFF);
        if (oldPPQ > 0 && newPPQ > 0)
        {
            m_nPPQ = newPPQ;
            m_tLeft = MulDiv32(m_tLeft, newPPQ, oldPPQ);
            m_tNow = MulDiv32(m_tNow, newPPQ, oldPPQ);
            m_snap.RescaleGrid(oldPPQ, newPPQ);
        }
        ::InvalidateRect(pane, nullptr, TRUE);
        return;
    }
    case HINT_STREAM_REMOVING:
    {
        const auto* stream = reinterpret_cast<const CStream*>(value);
        // The row is found through the parent track, so a clip already detached from its track
        // invalidates nothing here.
        if (stream && stream->GetParentTrack())
            InvalidateTrackRow(pane, stream->GetParentTrack()->GetTrackNumber());
        UpdateTimeScrollBar();
        return;
    }
    case HINT_TRACK_REMOVED: InvalidateTrackRow(pane, static_cast<int>(value)); return;
    case HINT_COLORS: ::InvalidateRect(pane, nullptr, TRUE); return;
    case HINT_SONG_NEW:
        m_setClipTracks.RemoveAll();
        // The cached waveforms belong to the former song's clips.
        m_pictures.Clear();
        if (CurrentSeq)
        {
            // Needs the old m_nPPQ, so it must come before the next line overwrites it.
            m_snap.RescaleGrid(m_nPPQ, CurrentSeq->GetPPQ());
            m_nPPQ = CurrentSeq->GetPPQ();
            m_tLeft = m_tNow = CurrentSeq->GetNow();
        }
        UpdateTimeScrollBar();
        ::InvalidateRect(pane, nullptr, TRUE);
        return;
    default:
        // Meter, names, volume and pan, offsets, inserted and renumbered
        // tracks and every other change.
        UpdateTimeScrollBar();
        ::InvalidateRect(pane, nullptr, TRUE);
        return;
    }
}
