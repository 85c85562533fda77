// The clips pane's ruler and marker strip: selecting a time range or
// setting Now in the ruler; selecting the stretch between markers, adding,
// copying, moving, deleting and editing markers in the strip. The press,
// move and release handlers of TrackClipsPane.cpp call in here.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>
#include <cstdlib>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/actions/MarkerActions.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

// These values index m_cursors, so that array must hold its cursors in the same positions.
enum
{
    kTrackClipsRulerCursorMarkerDrag = 1,
    kTrackClipsRulerCursorMarkerCopy = 2
};

// Gives null when no song is current, which each caller tests before touching the map.
CMarkerMap* SongMarkers()
{
    return CurrentSeq ? CurrentSeq->GetMarkerMap() : nullptr;
}

} // namespace

// A negative m_iMarker means no marker was picked up, so the release will add one just as Ctrl
// does; both cases therefore show the copy cursor.
HCURSOR CTrackView::MarkerDragCursor(bool ctrl) const
{
    return m_cursors[(m_iMarker < 0 || ctrl) ? kTrackClipsRulerCursorMarkerCopy : kTrackClipsRulerCursorMarkerDrag];
}

// With Shift or Ctrl the press changes the selection at once and starts no drag. A plain press
// only starts the drag; OnRulerOrMarkerRelease decides between a new range and a new Now.
void CTrackView::OnRulerPress(int x, WPARAM keys)
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    const long t = Snap(TimeOfX(x));
    if (keys & (MK_SHIFT | MK_CONTROL))
    {
        long from = selection->GetFrom();
        long thru = selection->GetThru();
        // The end nearer to the press moves. With a selection of 1000 to 3000 the middle is 2000:
        // a press at 2500 gives 1000 to 2500, one at 1500 gives 1500 to 3000, and one exactly at
        // 2000 moves From.
        const long mid = (from + thru) / 2;
        if (mid < t)
            thru = t;
        else
            from = t;
        // Invalidated before and after the change, so that both the old range and the new one are
        // repainted.
        InvalidateSelection();
        selection->SetTickRange(from, thru);
        InvalidateSelection();
        NotifySelectionChanged(m_hwnd);
        InvalidateRuler();
        return;
    }
    RECT screen = {};
    ::GetWindowRect(m_hwndClips, &screen);
    const int V = TrackUnitY();
    // Screen coordinates: the pointer is held in the ruler's band, the second unit below the
    // pane's top, until the release calls ClipCursor with null.
    RECT confine = {0, screen.top + V, ::GetSystemMetrics(SM_CXSCREEN), screen.top + 2 * V};
    ::ClipCursor(&confine);
    RECT shown = {XOfTime(selection->GetFrom()), 0, XOfTime(selection->GetThru()), 0};
    InvertRulerRange(&shown, 0);
    // Equal edges make an empty band, so the erasing call in the first move inverts nothing.
    m_rcDrag.left = m_rcDrag.right = XOfTime(t);
    ::SetCapture(m_hwndClips);
    ::SetFocus(m_hwndClips);
    m_nDragMode = CLIPDRAG_RULER;
}

// Inverting twice restores the pixels, so a band is erased by a second call with the same edges
// and snap while the scroll position is unchanged. The edges may come in either order, as the drag
// can run leftwards.
void CTrackView::InvertRulerRange(const RECT* r, int snap)
{
    long tA = TimeOfX(std::min(r->left, r->right));
    long tB = TimeOfX(std::max(r->left, r->right));
    if (snap)
    {
        tA = Snap(std::max(0L, tA));
        tB = Snap(tB);
    }
    const int V = TrackUnitY();
    // Clipped to the pane; a range wholly outside it ends up with left not below right and is
    // skipped.
    RECT band = {std::max(0L, XOfTime(tA)), V, std::min<long>(XOfTime(tB), m_cxClips), 2 * V};
    if (band.left >= band.right)
        return;
    HDC dc = ::GetDC(m_hwndClips);
    ::InvertRect(dc, &band);
    ::ReleaseDC(m_hwndClips, dc);
}

// Returns 1 when x lies on a marker's time or up to two horizontal units to the right of it, and 0
// otherwise.
int CTrackView::HitTestMarker(int x, int y)
{
    const int V = TrackUnitY();
    const CMarkerMap* markers = SongMarkers();
    if (!markers || y < 0 || y >= m_yRows || y / V != 0)
        return 0;
    const ClipsGeometry g = Geometry();
    const long t = g.T(x);
    if (t < m_tLeft || t > g.RightTime())
        return 0;
    const long tol = g.Ticks(2 * TrackUnitX());
    for (int i = 0; i < markers->GetLength(); ++i)
    {
        const long tm = markers->GetTickTime(markers->GetAt(i));
        // The walk relies on rising times: once a marker lies after t, no later one can match.
        // With markers at 0 and 960 and a tolerance of 100, t = 1000 hits the second, while t =
        // 950 hits none.
        if (tm > t)
            return 0;
        if (t <= tm + tol)
            return 1;
    }
    return 0;
}

// A press on a marker picks it up, and a Ctrl press elsewhere prepares an added one; both go on to
// the drag state below. A plain press between markers selects that stretch and returns without
// capturing the mouse.
void CTrackView::OnMarkerStripPress(int x, WPARAM keys)
{
    CMarkerMap* markers = SongMarkers();
    if (!markers)
        return;
    const long tx = TimeOfX(x);
    if (HitTestMarker(x, 0))
        m_iMarker = markers->IndexForTime(tx);
    else if (keys & MK_CONTROL)
        m_iMarker = -1;
    else
    {
        m_iMarker = -1;
        CTrkEvtSelection* selection = GetAppSelection();
        if (markers->GetLength() == 0 || !selection)
        {
            ::MessageBeep(0);
            return;
        }
        const int i = markers->IndexForTime(tx);
        long from = markers->GetTickTime(markers->GetAt(i));
        long thru = i + 1 < markers->GetLength() ? markers->GetTickTime(markers->GetAt(i + 1)) : CurrentSeq->GetEndTime();
        // Before the first marker there is no marker to start from, so the stretch begins at the
        // pane's left edge instead.
        if (i == 0 && tx < from)
        {
            thru = from;
            from = m_tLeft;
        }
        // Thru is the last tick inside the range, so markers at 960 and 1920 select 960 to 1919.
        // The max keeps the range from turning round when both ends share a time.
        thru = std::max(from, thru - 1);
        selection->SetTickRange(from, thru);
        InvalidateNumberColumn();
        ::InvalidateRect(m_hwndClips, nullptr, TRUE);
        NotifySelectionChanged(m_hwnd);
        return;
    }
    m_nDragMode = CLIPDRAG_MARKER_PRESSED;
    ::SetCapture(m_hwndClips);
    ::SetFocus(m_hwndClips);
    m_xMarker = m_xMarkerPress = x;
    SetPaneCursor(MarkerDragCursor((keys & MK_CONTROL) != 0));
}

// Drawn with R2_NOT, so a second call with the same x removes the line, provided snap and scroll
// position have not changed in between.
void CTrackView::DrawMarkerLine(int x)
{
    if (m_snap.IsSnapping())
        x = std::max(0L, XOfTime(Snap(TimeOfX(x))));
    HDC dc = ::GetDC(m_hwndClips);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    const int oldRop = ::SetROP2(dc, R2_NOT);
    ::MoveToEx(dc, x, 0, nullptr);
    ::LineTo(dc, x, m_cyClips);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldPen);
    ::ReleaseDC(m_hwndClips, dc);
}

void CTrackView::OnRulerOrMarkerMove(int x, WPARAM keys)
{
    switch (m_nDragMode)
    {
    case CLIPDRAG_RULER:
    {
        // The old band must be erased before AutoScrollTime can move the time origin, or the
        // second inversion would miss it.
        InvertRulerRange(&m_rcDrag, 1);
        const bool scrolled = AutoScrollTime(x) != 0;
        m_rcDrag.right = x;
        InvertRulerRange(&m_rcDrag, 1);
        // Asks for more mouse moves, so that scrolling can go on while the pointer is held still.
        if (scrolled)
            GenerateMouseMoveWhileLButtonIsDown(m_hwndClips, nullptr, 100);
        break;
    }
    case CLIPDRAG_MARKER_PRESSED:
    case CLIPDRAG_MARKER:
    {
        SetPaneCursor(MarkerDragCursor((keys & MK_CONTROL) != 0));
        if (m_nDragMode == CLIPDRAG_MARKER_PRESSED)
        {
            // Less than 3 pixels still counts as a click: after a press at 100, 102 does nothing
            // and 103 or 97 starts the drag.
            if (std::abs(x - m_xMarkerPress) < 3)
                break;
            m_nDragMode = CLIPDRAG_MARKER; // no line to erase yet
        }
        else
            DrawMarkerLine(m_xMarker);
        const bool scrolled = AutoScrollTime(x) != 0;
        m_xMarker = x;
        DrawMarkerLine(m_xMarker);
        if (scrolled)
            GenerateMouseMoveWhileLButtonIsDown(m_hwndClips, nullptr, 100);
        break;
    }
    default: break;
    }
}

void CTrackView::OnRulerOrMarkerRelease(int x, WPARAM keys)
{
    const bool ctrl = (keys & MK_CONTROL) != 0;
    switch (m_nDragMode)
    {
    case CLIPDRAG_RULER:
    {
        ::ClipCursor(nullptr);
        // Only the copy is sorted.
        RECT r = m_rcDrag;
        if (r.left > r.right)
            std::swap(r.left, r.right);
        const long tA = Snap(std::max(0L, TimeOfX(r.left)));
        const long tB = Snap(TimeOfX(r.right));
        InvertRulerRange(&m_rcDrag, 1);
        CTrkEvtSelection* selection = GetAppSelection();
        // Edges that snap to the same time count as a click and set Now. Otherwise the end is
        // exclusive: 960 and 1920 select 960 to 1919.
        if (tA == tB)
        {
            if (CurrentSeq)
            {
                CPauser pause(CurrentSeq);
                if (CurrentSeq->GetNow() != tA)
                    CurrentSeq->SetNow(tA);
            }
            InvalidateRuler();
        }
        else if (selection)
        {
            InvalidateSelection();
            selection->SetTickRange(tA, tB - 1);
            InvalidateSelection();
            NotifySelectionChanged(m_hwnd);
        }
        break;
    }
    case CLIPDRAG_MARKER_PRESSED:
        m_nDragMode = kDragIdle;
        // A click without a drag adds a marker at the press point, but a plain click on an
        // existing marker changes nothing.
        if (ctrl || m_iMarker < 0)
            AddMarkerAt(Snap(TimeOfX(m_xMarkerPress)));
        break;
    case CLIPDRAG_MARKER:
    {
        m_nDragMode = kDragIdle;
        // Erases the line at the x last drawn, which may differ from the x of the release.
        DrawMarkerLine(m_xMarker);
        const long t = Snap(TimeOfX(x));
        if (ctrl || m_iMarker < 0)
            AddMarkerAt(t);
        else
            MoveMarkerTo(t);
        break;
    }
    default: break;
    }
}

void CTrackView::OnMarkerStripRightPress(int x)
{
    CMarkerMap* markers = SongMarkers();
    if (!markers || !HitTestMarker(x, 0))
    {
        ::MessageBeep(0);
        return;
    }
    const int i = markers->IndexForTime(TimeOfX(x));
    if (i < 0 || i >= markers->GetLength())
        return;
    // The dialog edits a copy, so cancelling leaves the map as it was.
    CMarker copy = markers->GetAt(i);
    if (DoMarkerDialog(&copy))
        CModifyMarker::DoAndRecord(CurrentSeq, i, copy, m_hwnd);
}

int CTrackView::AddMarkerAt(long t)
{
    CMarkerMap* markers = SongMarkers();
    if (!markers)
        return 0;
    // The picked-up marker, if any, is passed along with the new time; null means the press was on
    // an empty place.
    const CMarker* pressed = m_iMarker >= 0 && m_iMarker < markers->GetLength() ? &markers->GetAt(m_iMarker) : nullptr;
    return AddMarkerAtTime(t, pressed);
}

int CTrackView::MoveMarkerTo(long t)
{
    CMarkerMap* markers = SongMarkers();
    if (!markers || m_iMarker < 0 || m_iMarker >= markers->GetLength())
        return 0;
    // The new time goes into a copy, which CModifyMarker then applies at the same index.
    CMarker moved = markers->GetAt(m_iMarker);
    markers->SetTickTime(moved, t);
    return CModifyMarker::DoAndRecord(CurrentSeq, m_iMarker, moved, m_hwnd) ? 1 : 0;
}

int CTrackView::DeleteMarker(int index)
{
    CMarkerMap* markers = SongMarkers();
    if (!markers || index < 0 || index >= markers->GetLength())
        return 0;
    return CRemoveMarker::DoAndRecord(CurrentSeq, index, m_hwnd) ? 1 : 0;
}
