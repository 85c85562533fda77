// The clips pane "TV.4": its window procedure, hit testing, the left-button
// state machine (selecting clips by click and rubber band, regions with
// Alt, moving and copying the selection by drag), auto-scrolling, keys, the
// right-button menu and files dropped from the shell. The ruler and the
// marker strip branches are in TrackClipsRuler.cpp, drawing in
// TrackClipsPaint.cpp.
#include "src32/wnx/views/track/TrackView.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/CmdDragDrop.h"
#include "src32/wnx/edit/clipboard/CmdPaste.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/waveimport/InsertWaveFile.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

// Positions in m_cursors. The gaps in the numbering are deliberate as far as this code goes: each
// value is used directly as an index, so renumbering one picks another cursor.
enum PaneCursor
{
    kCursorTableTop = 0,
    kCursorMarkerDrag = 1,
    kCursorMarkerCopy = 2,
    kCursorMarkerMove = 3,
    kCursorDragMove = 6,
    kCursorDragCopy = 7,
    kCursorMoveClip = 8
};

// A press that stays put for kHoldDelay milliseconds turns into a move. Moving the mouse far
// enough does the same sooner and kills this timer.
const UINT_PTR kHoldTimer = 2;
const UINT kHoldDelay = 300;

// Gives null when no song is open, so callers must be able to pass a null meter on.
const CMeterMap* SongMeter()
{
    return CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr;
}

// The key flags of mouse messages carry Shift and Ctrl but not Alt, so Alt is read from the key
// state, whose top bit makes the value negative while the key is down.
bool AltDown()
{
    return ::GetKeyState(VK_MENU) < 0;
}

// A band dragged to the left or upwards has its corners the wrong way round. Anything that
// compares or measures its edges needs them ordered first.
void NormalizeRect(RECT* r)
{
    if (r->left > r->right)
        std::swap(r->left, r->right);
    if (r->top > r->bottom)
        std::swap(r->top, r->bottom);
}

} // namespace

long CTrackView::Snap(long t) const
{
    return m_snap.SnapToGrid(t, SongMeter());
}

// Returns 1 on a hit and 0 otherwise, and writes track and clip only on a hit; either pointer may
// be null. With inset set and m_nZoomRows above 1, the outer 4 pixels of the clip do not count, so
// a press there begins a band instead of grabbing the clip.
int CTrackView::HitTestClip(int x, int y, int* track, CStream** clip, int inset)
{
    const ClipsGeometry g = Geometry();
    if (y < m_yRows)
        return 0;
    const int n = g.TrackAtY(y);
    CTrack* row = ClipsSongTrack(n);
    if (!row)
        return 0;
    CStream* found = nullptr;
    if (!row->FindStreamAtTime(g.T(x), &found) || !found)
        return 0;
    if (inset && m_nZoomRows > 1)
    {
        RECT r = {};
        GetClipRect(found, &r);
        ::InflateRect(&r, -4, -4);
        const POINT p = {x, y};
        if (!::PtInRect(&r, p))
            return 0;
    }
    if (track)
        *track = n;
    if (clip)
        *clip = found;
    return 1;
}

// The handle is remembered because WM_SETCURSOR sets it again on later mouse messages; a bare
// SetCursor would not last. Null stands for the system's default pointer.
void CTrackView::SetPaneCursor(HCURSOR cursor)
{
    m_hPaneCursor = cursor;
    ::SetCursor(cursor ? cursor : ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
}

void CTrackView::ClearClipSelection()
{
    // Invalidate while the old selection is still in place; once SelectNone has run, it no longer
    // tells which clips need repainting.
    InvalidateSelection();
    if (CTrkEvtSelection* selection = GetAppSelection())
        selection->SelectNone();
    // m_setClipTracks mirrors the tracks of the selected clips, so it has to be emptied along with
    // the selection.
    m_setClipTracks.RemoveAll();
}

void CTrackView::ShowDragTime(long t)
{
    if (!CurrentSeq)
        return;
    char text[64] = {};
    CurrentSeq->GetMeterMap()->Tick2MbtStr(t, text, FALSE);
    ShowStatusLine(text);
}

// Turns a raw pixel band into the region an Alt drag would select. Each side is pushed outwards by
// half a snap unit before snapping: with a unit of 480, a left edge at tick 1000 hands 760 to Snap
// and a right edge at 1500 hands it 1740. RegionRows then settles the top and bottom. The argument
// is a copy, so the caller's band keeps its raw corners.
RECT CTrackView::SnapRegionRect(RECT r) const
{
    NormalizeRect(&r);
    r.left = std::max(0L, r.left);
    const ClipsGeometry g = Geometry();
    const CMeterMap* meter = SongMeter();
    const long tl = g.T(r.left);
    const long tr = g.T(r.right);
    r.left = g.X(Snap(std::max(0L, tl - m_snap.SnapLength(tl, meter) / 2)));
    r.right = g.X(Snap(tr + m_snap.SnapLength(tr, meter) / 2));
    ClipBox rows;
    rows.top = r.top;
    rows.bottom = r.bottom;
    rows = RegionRows(g, rows);
    r.top = rows.top;
    r.bottom = rows.bottom;
    return r;
}

// Inverts pixels, so a second call with the same band erases the first. Callers must keep the
// calls in pairs, with the same band, scroll position and m_bAltDrag, or traces stay on the
// screen.
void CTrackView::DrawBand(const RECT& band)
{
    HDC dc = ::GetDC(m_hwndClips);
    if (m_bAltDrag)
    {
        // The snapped region can come out empty, in which case nothing is inverted, and the
        // matching erase call skips it in the same way.
        RECT r = SnapRegionRect(band);
        if (r.left < r.right && r.top < r.bottom)
            ::InvertRect(dc, &r);
    }
    else
    {
        HPEN pen = ::CreatePen(PS_DOT, 0, RGB(0, 0, 0));
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
        // R2_NOT flips the screen pixels and ignores the pen colour. The top is held at m_yRows so
        // that the band never inverts the ruler and marker strip.
        const int oldRop = ::SetROP2(dc, R2_NOT);
        ::Rectangle(dc, band.left, std::max<long>(m_yRows, band.top), band.right, band.bottom);
        ::SetROP2(dc, oldRop);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    }
    ::ReleaseDC(m_hwndClips, dc);
}

// Draws by inversion like DrawBand, so calling it twice with the same rectangle erases it. The
// rectangle itself follows the mouse unsnapped; only the drawn left edge is snapped, and the width
// is kept.
void CTrackView::DrawMoveOutline(const RECT& r)
{
    const ClipsGeometry g = Geometry();
    // m_dxSnap is how far the selection's start lay from its snapped position at the press. If it
    // stood at pixel 103 and snapped to 100, the offset is 3, and a drag that snaps to 200 draws
    // the outline at 203.
    const long left = g.X(Snap(std::max(0L, g.T(r.left)))) + m_dxSnap;
    HDC dc = ::GetDC(m_hwndClips);
    HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    const int oldRop = ::SetROP2(dc, R2_NOT);
    ::Rectangle(dc, left, r.top, left + (r.right - r.left), r.bottom);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(m_hwndClips, dc);
}

// Sorts a press by height: the second unit row is the ruler, above it lies the marker strip, and
// the rest belongs to the tracks. There, a clip hit enters CLIPDRAG_PRESSED, where click or drag
// is still undecided, while other presses start a band or, with Alt and Shift, adjust the region
// at once.
void CTrackView::OnClipsLButtonDown(int x, int y, WPARAM keys)
{
    // Alt is sampled once and kept for the whole drag. DrawBand chooses its shape by this flag, so
    // changing it midway would stop an erase from matching what was drawn.
    m_bAltDrag = AltDown() ? 1 : 0;
    m_pPressClip = nullptr;
    const int V = TrackUnitY();
    if (y >= 0 && y / V == 1 && y < m_yRows)
    {
        OnRulerPress(x, keys);
        return;
    }
    if (y < V)
    {
        OnMarkerStripPress(x, keys);
        return;
    }
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    const ClipsGeometry g = Geometry();
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    CStream* clip = nullptr;
    int track = 0;
    // With Alt held the clip test is skipped, so that a region can be started on top of a clip.
    if (!m_bAltDrag && HitTestClip(x, y, &track, &clip, 1))
    {
        m_nPressTrack = track;
        m_pPressClip = clip;
        m_bPressSelected = 0;
        if (selection->IsStreamSelected(clip))
        {
            const long t = g.T(x);
            // When only part of the clip is selected, the place of the press matters. With a
            // selection from 480 to 960, a press at 600 counts as being on the selection, while at
            // 960 or later IsWholeStreamSelected decides.
            m_bPressSelected = (selection->GetFrom() <= t && t < selection->GetThru())
                                   ? 1
                                   : selection->IsWholeStreamSelected(clip, 1);
        }
        // An unselected clip is selected right away. For one already selected, any change waits
        // until the button comes up, because the press may be the start of dragging the whole
        // selection.
        if (!m_bPressSelected)
        {
            if (!shift && !ctrl)
                ClearClipSelection();
            if (!selection->CheckTrackSelected(m_nPressTrack, 1))
                m_setClipTracks.Include(m_nPressTrack);
            selection->SelectStream(clip);
            InvalidateSelection();
            NotifySelectionChanged(m_hwnd);
        }
        // From here the hold timer or a mouse move of 3 pixels leads to CLIPDRAG_MOVE; a release
        // before that is treated as a click.
        m_nDragMode = CLIPDRAG_PRESSED;
        ::SetTimer(m_hwndClips, kHoldTimer, kHoldDelay, nullptr);
        ::SetCapture(m_hwndClips);
        ::SetFocus(m_hwndClips);

        // The outline: every selected clip in the visible rows, spanning the
        // selection's time range.
        RECT outline = {};
        bool any = false;
        const int lastRow = m_nTopTrack + g.VisibleRows();
        // The loop looks at the rows in view only, and 255 is the highest track number.
        for (int n = m_nTopTrack; n <= std::min(255, lastRow); ++n)
        {
            CTrack* row = ClipsSongTrack(n);
            if (!row)
                continue;
            const CStreamPtrArray* streams = row->GetStreams();
            for (int i = 0; i < streams->GetCount(); ++i)
            {
                CStream* s = streams->GetAt(i);
                if (!s || !selection->IsStreamSelected(s))
                    continue;
                RECT r = {};
                GetClipRect(s, &r);
                if (any)
                    ::UnionRect(&outline, &outline, &r);
                else
                    outline = r;
                any = true;
            }
        }
        // The union of the clips supplies just the top and bottom. The sides come from the
        // selection's range, which may cut through clips.
        outline.left = g.X(selection->GetFrom());
        outline.right = g.X(selection->GetThru());
        m_rcDrag = outline;
        // The origin stays at the starting place while m_rcDrag moves, and the release compares
        // the two. The grab offsets keep the pressed point of the outline under the mouse.
        m_xDragOrigin = m_rcDrag.left;
        m_yDragOrigin = m_rcDrag.top;
        m_dxGrab = x - m_rcDrag.left;
        m_dyGrab = y - m_rcDrag.top;
        m_dxSnap = m_xDragOrigin - g.X(Snap(std::max(0L, g.T(m_xDragOrigin))));
    }
    else
    {
        // Taken from the height alone, since no clip was hit; an Alt band uses it at release as
        // one end of its track range.
        m_nPressTrack = g.TrackAtY(y);
        if (m_bAltDrag && shift)
        {
            // Extend the selection to a region reaching the pressed cell.
            long from = selection->GetFrom();
            long thru = selection->GetThru();
            // The middle of the old range decides which end moves. With 960 to 1920 the middle is
            // 1440: a tHi of 2400 becomes the new end, whereas a tHi of 960 with a tLo of 480
            // moves the start to 480. A press inside the range can therefore shrink it as well.
            const long mid = (from + thru) / 2;
            const long t = g.T(x);
            const long grid = m_snap.IsSnapping() ? m_snap.grid : 1;
            const long tLo = Snap(t - grid / 2);
            const long tHi = Snap(t + grid / 2);
            if (mid < tHi)
                thru = tHi;
            else if (tLo < mid)
                from = tLo;
            int lo = 0, hi = 0;
            if (!selection->IsEmpty())
            {
                lo = 256;
                hi = 0;
                for (int n = 0; n <= 255; ++n)
                    if (ClipsSongTrack(n) && selection->CheckTrackSelected(n, 0))
                    {
                        lo = std::min(lo, n);
                        hi = std::max(hi, n);
                    }
            }
            // The same middle rule for tracks. With tracks 2 to 6 selected, pressing track 5 gives
            // 2 to 5 and pressing track 4 gives 4 to 6. With an empty selection lo and hi are both
            // 0, so pressing track 3 selects 0 to 3.
            if ((lo + hi) / 2 < m_nPressTrack)
                hi = m_nPressTrack;
            else
                lo = m_nPressTrack;
            // Clearing has to wait until here, because the old range and tracks were read from the
            // selection above.
            ClearClipSelection();
            for (int n = lo; n <= hi; ++n)
                selection->SelectTrack(n, 1);
            selection->SetTickRange(from, thru);
            InvalidateSelection();
            NotifySelectionChanged(m_hwnd);
            ::UpdateWindow(m_hwndClips);
            // No capture is taken and no drag mode is set, so the button-up that follows is
            // ignored.
            return;
        }
        // An Alt region replaces the selection even with Ctrl held. A clip band with Shift or Ctrl
        // builds on what is already selected.
        if (m_bAltDrag || (!shift && !ctrl))
        {
            ClearClipSelection();
            NotifySelectionChanged(m_hwnd);
        }
        m_nDragMode = CLIPDRAG_BAND;
        ::SetCapture(m_hwndClips);
        ::SetFocus(m_hwndClips);
        // The band starts with no size but is drawn all the same, since the first mouse move
        // begins by erasing it. UpdateWindow comes first so that a pending repaint cannot wipe out
        // the inverted pixels afterwards.
        m_rcDrag = {x, y, x, y};
        ::UpdateWindow(m_hwndClips);
        DrawBand(m_rcDrag);
    }
    ::UpdateWindow(m_hwndClips);
}

// Handles the pane's timer ticks for two jobs, collecting finished pictures and turning a held
// press into a move. The timer id is not passed in; the state of m_pending and m_nDragMode decides
// what is done.
void CTrackView::OnClipsTimer()
{
    // While the transport is busy, pictures are collected only if m_bDrawPlayingAudio is set.
    if (m_pending.Running() && (m_bDrawPlayingAudio || !TransportBusy()))
    {
        std::vector<int> ready;
        m_pending.Poll(&CTrackView::PictureReady, &ready);
        const ClipsGeometry g = Geometry();
        for (int n : ready)
        {
            RECT row = {0, g.RowTop(n), m_cxClips, g.RowTop(n) + g.rowHeight};
            ::InvalidateRect(m_hwndClips, &row, FALSE);
        }
    }
    if (m_nDragMode == CLIPDRAG_PRESSED)
    {
        m_nDragMode = CLIPDRAG_MOVE;
        // A timer message carries no key flags, so Ctrl is read from the key state.
        SetPaneCursor(m_cursors[::GetKeyState(VK_CONTROL) < 0 ? kCursorDragCopy : kCursorDragMove]);
        // CLIPDRAG_MOVE implies that an outline is on the screen, as the next mouse move erases it
        // before drawing. The state and this call belong together.
        DrawMoveOutline(m_rcDrag);
        ::KillTimer(m_hwndClips, kHoldTimer);
    }
}

// Scrolls by an eighth of the pane's width when the mouse is beyond the left or right edge, and
// returns the pixels scrolled, negative to the left, or 0. A pane 800 pixels wide moves by 100.
// The caller must have erased the band or outline, since ScrollWindow would carry its pixels
// along.
int CTrackView::AutoScrollTime(int x)
{
    if (!((x < 0 && m_tLeft > 0) || x > m_cxClips))
        return 0;
    int dx = m_cxClips / 8;
    if (x < 0)
        dx = -dx;
    if (!dx)
        return 0;
    ::UpdateWindow(m_hwndClips);
    const ClipsGeometry g = Geometry();
    const long dt = g.Ticks(dx);
    if (m_tLeft + dt < 0)
    {
        // Near the start of the song the step is cut to what is left, so the pixels scrolled agree
        // with the time axis stopping at 0.
        dx = -g.AbsX(m_tLeft);
        m_tLeft = 0;
    }
    else
        m_tLeft += dt;
    ::ScrollWindow(m_hwndClips, -dx, 0, nullptr, nullptr);
    const int U = TrackUnitX();
    const int V = TrackUnitY();
    RECT rulerEnd = {m_cxClips - 5 * U - 1, V, m_cxClips, 2 * V};
    ::InvalidateRect(m_hwndClips, &rulerEnd, FALSE);
    ::UpdateWindow(m_hwndClips);
    UpdateTimeScrollBar();
    // The anchored side of a band has to travel with the contents; its other side is set from the
    // mouse. A move outline is placed anew from the mouse, so it needs no shift here.
    if (m_nDragMode == CLIPDRAG_BAND || m_nDragMode == CLIPDRAG_RULER)
        m_rcDrag.left -= dx;
    // Keeps the origin on the same time. After scrolling 100 pixels to the right, an origin at 300
    // becomes 200, and the release still converts it to the tick where the drag began.
    m_xDragOrigin -= dx;
    return dx;
}

// Without a drag this just picks the hover cursor. During a drag the order is fixed: erase the old
// shape, scroll if the mouse has left the pane, then update and draw the shape. Scrolling or
// repainting in between would otherwise spoil the erase.
void CTrackView::OnClipsMouseMove(int x, int y, WPARAM keys)
{
    if (::GetCapture() != m_hwndClips || m_nDragMode == kDragIdle)
    {
        // Hover cursors.
        const int V = TrackUnitY();
        if (HitTestMarker(x, y))
            SetPaneCursor(m_cursors[kCursorMarkerMove]);
        else if (y >= 0 && y / V == 0)
            SetPaneCursor(m_cursors[kCursorTableTop]);
        else if (y >= m_yRows && !AltDown() && HitTestClip(x, y, nullptr, nullptr, 1))
            SetPaneCursor(m_cursors[kCursorMoveClip]);
        else
            SetPaneCursor(nullptr);
        return;
    }
    if (m_nDragMode == CLIPDRAG_RULER || m_nDragMode == CLIPDRAG_MARKER_PRESSED || m_nDragMode == CLIPDRAG_MARKER)
    {
        OnRulerOrMarkerMove(x, keys);
        return;
    }
    const ClipsGeometry g = Geometry();
    switch (m_nDragMode)
    {
    case CLIPDRAG_PRESSED:
    {
        const int dx = x - m_dxGrab - m_rcDrag.left;
        const int dy = y - m_dyGrab - m_rcDrag.top;
        // The differences are measured from the press point. Moving 2 pixels across and 2 down is
        // still a click; 3 in either direction starts the move.
        if (std::abs(dx) < 3 && std::abs(dy) < 3)
            return;
        ::KillTimer(m_hwndClips, kHoldTimer);
        // No outline has been drawn yet on this path, so there is nothing to erase; the first one
        // is drawn at the end of the method.
        m_nDragMode = CLIPDRAG_MOVE;
        SetPaneCursor(m_cursors[(keys & MK_CONTROL) ? kCursorDragCopy : kCursorDragMove]);
        ShowDragTime(Snap(std::max(0L, g.T(x))));
        break;
    }
    case CLIPDRAG_MOVE: DrawMoveOutline(m_rcDrag); break;
    case CLIPDRAG_BAND:
        // An Alt band changes in snapped steps, so if the snapped region stays the same the redraw
        // is skipped, which avoids flicker. This applies only with the mouse inside the track
        // area, because outside it the scrolling below has to go on.
        if (m_bAltDrag && x >= 0 && x <= m_cxClips && y >= m_yRows && y <= m_cyClips)
        {
            RECT moved = m_rcDrag;
            moved.right = x;
            moved.bottom = y;
            const RECT a = SnapRegionRect(m_rcDrag);
            const RECT b = SnapRegionRect(moved);
            if (::EqualRect(&a, &b))
                return;
        }
        DrawBand(m_rcDrag);
        break;
    default: return;
    }
    bool scrolled = AutoScrollTime(x) != 0;
    if (m_nDragMode == CLIPDRAG_MOVE || m_nDragMode == CLIPDRAG_BAND)
    {
        int dy = 0;
        if (y < m_yRows)
        {
            // One line up moves the contents down by a row height. If ScrollTracks reports no
            // movement, dy stays 0 and the drag rectangle is left alone.
            if (ScrollTracks(SB_LINEUP, 0))
                dy = g.rowHeight;
            y = m_yRows;
        }
        else if (y > m_cyClips)
        {
            if (ScrollTracks(SB_LINEDOWN, 0))
                dy = -g.rowHeight;
            y = m_cyClips;
        }
        if (dy)
        {
            ::OffsetRect(&m_rcDrag, 0, dy);
            // The origin follows the contents just as the rectangle does, so that the row
            // difference at release counts the scrolled rows too. The repaint right after must
            // finish before the shape is inverted again.
            m_yDragOrigin += dy;
            ::UpdateWindow(m_hwndClips);
            scrolled = true;
        }
    }
    if (m_nDragMode == CLIPDRAG_BAND)
    {
        m_rcDrag.right = x;
        m_rcDrag.bottom = y;
        DrawBand(m_rcDrag);
    }
    else if (m_nDragMode == CLIPDRAG_MOVE)
    {
        ::OffsetRect(&m_rcDrag, x - m_dxGrab - m_rcDrag.left, y - m_dyGrab - m_rcDrag.top);
        DrawMoveOutline(m_rcDrag);
        // The geometry is fetched again because AutoScrollTime may have changed m_tLeft since g
        // was taken.
        ShowDragTime(Snap(std::max(0L, Geometry().T(m_rcDrag.left))));
    }
    // Requests another mouse move after a scroll, so scrolling continues with the mouse held still
    // outside the pane and ends when nothing more scrolls.
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(m_hwndClips, nullptr, 100);
}

// Carries out what the drag mode stands for and then calls EndClipsDrag. The move and band cases
// erase their shape and go idle first; otherwise EndClipsDrag would invert it once more and leave
// it visible.
void CTrackView::OnClipsLButtonUp(int x, int y, WPARAM keys)
{
    if (::GetCapture() != m_hwndClips)
        return;
    x = std::max(0, x);
    y = std::max(0, y);
    CTrkEvtSelection* selection = GetAppSelection();
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    switch (m_nDragMode)
    {
    case CLIPDRAG_MOVE:
    {
        DrawMoveOutline(m_rcDrag);
        ::OffsetRect(&m_rcDrag, x - m_dxGrab - m_rcDrag.left, y - m_dyGrab - m_rcDrag.top);
        m_nDragMode = kDragIdle;
        const ClipsGeometry g = Geometry();
        // Both ends are snapped, so the shift is a distance between snapped positions and clips
        // off the grid keep their offset. If a start at 500 snaps to 480 and the drop snaps to
        // 1440, dt is 960 and the clip lands at 1460.
        const long from = Snap(std::max(0L, g.T(m_xDragOrigin)));
        const long to = Snap(std::max(0L, g.T(m_rcDrag.left)));
        long dt = to - from;
        // The earliest selected time may not go below 0: with a start at 480, a shift of -960 is
        // cut to -480.
        if (selection && dt < 0 && selection->GetFrom() + dt < 0)
            dt = -selection->GetFrom();
        const int H = g.rowHeight;
        // Adding half a row rounds to the nearest row. With rows 20 high and an origin 40 below
        // m_yRows, r0 is 2; a drop at 69 gives row 3 and one at 71 gives row 4.
        const int r0 = (H / 2 + m_yDragOrigin - m_yRows) / H;
        const int r1 = std::max(0, std::min(256, static_cast<int>((H / 2 + m_rcDrag.top - m_yRows) / H)));
        const int dRows = r1 - r0;
        if (selection && (dt != 0 || dRows != 0))
        {
            // The options must be fetched before createClipsInTrackView is read below.
            if (DragDropOptions.notLoaded)
                TransferDragDropOptions(0);
            // Ctrl counts as it is at the release, so the user can still switch between moving and
            // copying during the drag.
            int flags = ctrl ? DragDropCopy : 0;
            if (DragDropOptions.createClipsInTrackView)
                flags |= DragDropNewClips;
            if (DragDropSelection(selection, nullptr, dt, dRows, 0, flags))
            {
                InvalidateRuler();
                InvalidateNumberColumn();
            }
        }
        break;
    }
    case CLIPDRAG_BAND:
    {
        DrawBand(m_rcDrag);
        m_nDragMode = kDragIdle;
        m_rcDrag.right = x;
        m_rcDrag.bottom = y;
        NormalizeRect(&m_rcDrag);
        if (!selection)
            break;
        const ClipsGeometry g = Geometry();
        // Tells a band from a plain click, which moves the current time. Without keys, 3 by 3
        // pixels is still a click and 4 in either direction is a band. During playback a click is
        // never treated as a request to move the time.
        const bool involved = g_bPlaying || m_bAltDrag || shift || ctrl || m_rcDrag.right - m_rcDrag.left > 3 ||
                              m_rcDrag.bottom - m_rcDrag.top > 3;
        if (involved)
        {
            const long tL = g.T(m_rcDrag.left);
            const long tR = g.T(m_rcDrag.right);
            // A band with no width in time selects no clips, but an Alt region is still widened by
            // the snapping below.
            if (tL != tR || m_bAltDrag)
            {
                if (m_bAltDrag)
                {
                    const int row = g.TrackAtY(y);
                    const int lo = std::min(m_nPressTrack, row);
                    const int hi = std::max(m_nPressTrack, row);
                    const CMeterMap* meter = SongMeter();
                    const long a = Snap(std::max(0L, tL - m_snap.SnapLength(tL, meter) / 2));
                    long b = Snap(std::max(0L, tR + m_snap.SnapLength(tR, meter) / 2));
                    // The region ends one tick before the snapped position, though not before its
                    // start: 960 to 1920 becomes 960 to 1919, and 960 to 960 stays as it is.
                    b = std::max(a, b - 1);
                    selection->SetTickRange(a, b);
                    for (int n = std::max(0, lo); n <= std::min(255, hi); ++n)
                        selection->SelectTrack(n, 1);
                    LoadSelectedTracksFromView(m_hwnd);
                    InvalidateSelection();
                }
                else
                {
                    const int H = g.rowHeight;
                    // A row counts only if the band covers its height to within 4 pixels. With
                    // rows 20 high and the first at m_yRows, a band from 3 to 36 takes rows 0 and
                    // 1, while one from 4 to 35 takes neither. endRow is exclusive.
                    const int firstRow = m_nTopTrack + (H + m_rcDrag.top - m_yRows - 4) / H;
                    const int endRow = m_nTopTrack + (m_rcDrag.bottom - m_yRows + 4) / H;
                    const long xL = g.AbsX(tL);
                    const long xR = g.AbsX(tR);
                    bool changed = false;
                    for (int n = std::max(0, firstRow); n < endRow && n <= 255; ++n)
                    {
                        CTrack* row = ClipsSongTrack(n);
                        if (!row)
                            continue;
                        const CStreamPtrArray* streams = row->GetStreams();
                        for (int i = 0; i < streams->GetCount(); ++i)
                        {
                            CStream* s = streams->GetAt(i);
                            if (!s || s->GetLength() == 0)
                                continue;
                            // A clip must lie inside the band in time too, again with 4 pixels to
                            // spare. For a band from 100 to 300, a clip from 96 to 304 is taken;
                            // one starting at 95 or ending at 305 is not.
                            if (g.AbsX(s->GetStartTime()) + 4 < xL || g.AbsX(s->GetEndTime()) - 4 > xR)
                                continue;
                            const bool isSelected = selection->IsStreamSelected(s) != 0;
                            // Ctrl toggles each clip in the band; without it, clips already
                            // selected stay selected. The first change invalidates the old
                            // selection, and the new one is invalidated after the loop.
                            if (isSelected && ctrl)
                            {
                                if (!changed)
                                    InvalidateSelection();
                                changed = true;
                                selection->DeselectStream(s);
                            }
                            else if (!isSelected)
                            {
                                if (!changed)
                                    InvalidateSelection();
                                changed = true;
                                selection->SelectStream(s);
                            }
                        }
                        // Brings the track set into line after the clips of the row are done,
                        // since deselecting may have left the track with nothing selected.
                        if (selection->CheckTrackSelected(n, 1))
                            m_setClipTracks.Include(n);
                        else
                            m_setClipTracks.Remove(n);
                    }
                    if (changed)
                        InvalidateSelection();
                    LoadSelectedTracksFromView(m_hwnd);
                }
                NotifySelectionChanged(m_hwnd);
            }
        }
        else if (CurrentSeq)
        {
            const long t = Snap(g.T(m_rcDrag.left));
            if (CurrentSeq->GetNow() != t)
                CurrentSeq->SetNow(t);
            selection->SelectNone();
            UpdateControlBarFromThru();
        }
        break;
    }
    case CLIPDRAG_PRESSED:
        // Does the work the press put off for a clip that was already selected: Ctrl takes it out,
        // a plain click reduces the selection to it, and Shift alone changes nothing. If the press
        // itself selected the clip, m_bPressSelected is 0 and nothing is left to do.
        if (selection && m_pPressClip && m_bPressSelected && (ctrl || !shift))
        {
            InvalidateSelection();
            if (ctrl)
                selection->DeselectStream(m_pPressClip);
            else
            {
                selection->SelectNone();
                m_setClipTracks.RemoveAll();
                selection->SelectStream(m_pPressClip);
            }
            InvalidateSelection();
            if (selection->CheckTrackSelected(m_nPressTrack, 1))
                m_setClipTracks.Include(m_nPressTrack);
            else
                m_setClipTracks.Remove(m_nPressTrack);
            NotifySelectionChanged(m_hwnd);
        }
        break;
    default: OnRulerOrMarkerRelease(x, keys); break;
    }
    EndClipsDrag();
}

// The common end of a drag, reached from the release, Escape, Delete and WM_CANCELMODE. It removes
// whatever shape the current mode has on the screen and applies nothing, so calling it in mid-drag
// cancels. Without the capture it does nothing.
void CTrackView::EndClipsDrag()
{
    if (::GetCapture() != m_hwndClips)
        return;
    ::ClipCursor(nullptr);
    switch (m_nDragMode)
    {
    case CLIPDRAG_PRESSED: ::KillTimer(m_hwndClips, kHoldTimer); break;
    case CLIPDRAG_MOVE: DrawMoveOutline(m_rcDrag); break;
    case CLIPDRAG_BAND: DrawBand(m_rcDrag); break;
    case CLIPDRAG_MARKER: DrawMarkerLine(m_xMarker); break;
    case CLIPDRAG_RULER:
    {
        const int V = TrackUnitY();
        RECT band = {0, V, m_cxClips, 2 * V};
        ::InvalidateRect(m_hwndClips, &band, TRUE);
        break;
    }
    default: break;
    }
    m_nDragMode = kDragIdle;
    ::ReleaseCapture();
    // The press gave the pane the focus; it goes to the track list once the drag is over.
    if (m_hwndTrackList)
        ::SetFocus(m_hwndTrackList);
    SetPaneCursor(nullptr);
    ShowStatusLine(nullptr);
}

void CTrackView::OnClipsKey(int key, int down)
{
    switch (key)
    {
    case VK_CONTROL:
    {
        HCURSOR wanted = nullptr;
        if (m_nDragMode == CLIPDRAG_MOVE)
            wanted = m_cursors[down ? kCursorDragCopy : kCursorDragMove];
        else if (m_nDragMode == CLIPDRAG_MARKER_PRESSED || m_nDragMode == CLIPDRAG_MARKER)
            wanted = MarkerDragCursor(down != 0);
        // Holding Ctrl repeats WM_KEYDOWN, and the comparison keeps the repeats from setting the
        // same cursor again. This is display only: the release looks at Ctrl itself.
        if (wanted && wanted != m_hPaneCursor)
        {
            SetPaneCursor(wanted);
            POINT p = {};
            ::GetCursorPos(&p);
            ::SetCursorPos(p.x, p.y);
        }
        break;
    }
    case VK_ESCAPE:
        if (down)
            EndClipsDrag();
        break;
    case VK_DELETE:
        if (down)
        {
            // Key messages have no mouse position, so the pointer is queried and converted to pane
            // coordinates to find the marker beneath it.
            POINT p = {};
            ::GetCursorPos(&p);
            ::ScreenToClient(m_hwndClips, &p);
            if (HitTestMarker(p.x, p.y) && CurrentSeq)
                DeleteMarker(CurrentSeq->GetMarkerMap()->IndexForTime(TimeOfX(p.x)));
            EndClipsDrag();
        }
        break;
    default: break;
    }
}

void CTrackView::OnClipsRButtonDown(int x, int y)
{
    // Any capture held by this thread means that a drag is under way, and changing the selection
    // now would pull it away from under that drag.
    if (::GetCapture())
        return;
    const int V = TrackUnitY();
    if (y >= m_yRows)
    {
        const ClipsGeometry g = Geometry();
        const int row = (y - m_yRows) / g.rowHeight;
        if (row < 0 || m_nTopTrack + row > 255)
            return;
        CTrkEvtSelection* selection = GetAppSelection();
        CStream* clip = nullptr;
        int track = 0;
        // Here the clip's edges count as well, as inset is 0. An unselected clip becomes the sole
        // selection, while a selected one leaves the selection whole, so the menu can act on all
        // of it.
        if (selection && HitTestClip(x, y, &track, &clip, 0) && !selection->IsStreamSelected(clip))
        {
            if (!selection->IsEmpty())
                ClearClipSelection();
            selection->SelectStream(clip);
            m_setClipTracks.Include(track);
            InvalidateSelection();
            NotifySelectionChanged(m_hwnd);
        }
        // SetCurrentRow is given the row counted from the top of the view, whereas m_nCurTrack is
        // compared with a track number.
        if (m_nTopTrack + row != m_nCurTrack)
            SetCurrentRow(row);
        if (!g_bPlaying && m_bSetNowOnRightClick && CurrentSeq)
        {
            const long t = Snap(g.T(x));
            if (CurrentSeq->GetNow() != t)
                CurrentSeq->SetNow(t);
            ShowNow(t);
        }
        POINT screen = {x, y};
        ::ClientToScreen(m_hwndClips, &screen);
        ShowContextMenu("MeasureRButton", screen);
    }
    else if (y >= V)
        ::MessageBeep(0);
    else
        OnMarkerStripRightPress(x);
}

// Accepts a single file, placed at the snapped time and track under the drop point. Every way out
// calls DragFinish, which frees the memory behind the drop handle.
void CTrackView::OnClipsDropFiles(HDROP drop)
{
    if (::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) > 1)
    {
        ErrorBoxId(IDS_ONE_FILE_AT_A_TIME);
        ::DragFinish(drop);
        return;
    }
    POINT p = {};
    ::DragQueryPoint(drop, &p);
    const ClipsGeometry g = Geometry();
    const long t = Snap(g.T(p.x));
    const int n = g.TrackAtY(p.y);
    if (n < 0 || n > 255)
    {
        ::MessageBeep(static_cast<UINT>(-1));
        ::DragFinish(drop);
        return;
    }
    // Playback is stopped before the song is changed and resumes only if something was inserted.
    const bool wasPlaying = g_bPlaying != 0;
    if (wasPlaying)
        StopPlayback();
    char name[MAX_PATH + 1] = {};
    ::DragQueryFileA(drop, 0, name, MAX_PATH);
    bool done = false;
    // The last dot marks the extension, compared without regard to case. Files without one take
    // the LoadMergeFile path.
    const char* dot = std::strrchr(name, '.');
    if (dot && lstrcmpiA(dot, ".WAV") == 0)
        done = InsertWaveFile(name, n, t);
    else if (LoadMergeFile(name))
    {
        CCmdPaste* paste = new CCmdPaste();
        paste->m_timeUnit = 0;
        paste->m_start = t;
        paste->m_startTrack = n;
        paste->m_repetitions = 1;
        paste->m_oneTrack = false;
        paste->m_align = false;
        paste->m_interval = 0;
        paste->m_linkRepetitions = true;
        paste->m_existing = CCmdPaste::Blend;
        paste->m_splitAudio = true;
        paste->m_events = true;
        paste->m_intoExisting = false;
        paste->m_tempos = false;
        paste->m_meters = false;
        paste->m_markers = false;
        paste->m_prompt = false;
        // The three calls must succeed in this order. Once AddUndoAction accepts the command, it
        // belongs to the undo history; if any step fails it is still owned here and is deleted.
        if (paste->Prompt(GetSelection()) && paste->GetState() == CCommand::StateDone && AddUndoAction(paste))
            done = true;
        else
            delete paste;
    }
    if (done && wasPlaying)
        PlaySong();
    ::DragFinish(drop);
}

LRESULT CTrackView::OnClipsMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast to short keeps the sign. While the mouse is captured, positions left of or above
    // the pane are negative, and LOWORD alone would turn -5 into 65531, breaking the scroll tests.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message)
    {
    case WM_CREATE:
        m_hwndClips = pane;
        m_pending.SetPane(pane);
        ::DragAcceptFiles(pane, TRUE);
        return 0;
    case WM_DESTROY:
        ::DragAcceptFiles(pane, FALSE);
        m_pending.Free();
        return 0;
    case WM_SIZE:
        m_cxClips = LOWORD(lParam);
        m_cyClips = HIWORD(lParam);
        return 0;
    case WM_PAINT: PaintClips(pane); return 0;
    case WM_SYSCOLORCHANGE: ::InvalidateRect(pane, nullptr, TRUE); return 0;
    case WM_CANCELMODE: EndClipsDrag(); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: OnClipsKey(static_cast<int>(wParam), message == WM_KEYDOWN); return 0;
    case WM_CHAR: return 0;
    case WM_TIMER: OnClipsTimer(); return 0;
    case WM_VSCROLL: ScrollTracks(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_MOUSEMOVE: OnClipsMouseMove(x, y, wParam); return 0;
    case WM_LBUTTONDOWN: OnClipsLButtonDown(x, y, wParam); return 0;
    case WM_LBUTTONUP: OnClipsLButtonUp(x, y, wParam); return 0;
    case WM_RBUTTONDOWN: OnClipsRButtonDown(x, y); return 0;
    case WM_DROPFILES: OnClipsDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_SETCURSOR:
        // Returning TRUE keeps DefWindowProc from putting the window class cursor back. Outside
        // the client area the default handling remains in charge.
        if (LOWORD(lParam) == HTCLIENT)
        {
            ::SetCursor(m_hPaneCursor ? m_hPaneCursor : ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
            return TRUE;
        }
        break;
    case WM_UPDATEHINT: OnClipsHint(static_cast<unsigned>(wParam), lParam); return 0;
    default: break;
    }
    return ::DefWindowProcA(pane, message, wParam, lParam);
}

// The entry point from Windows. A handle with no view attached gets default handling. Exceptions
// stop here, because they must not pass through the system code that called the window procedure.
LRESULT TrackClipsMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTrackView* view = CTrackView::FromPaneHandle(window);
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    try
    {
        return view->OnClipsMessage(window, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}
