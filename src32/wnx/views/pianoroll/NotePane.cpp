// The note pane ("NV.2"): key rows against time with beat, measure, octave
// and marker lines, the track's notes as boxes (diamonds in drum mode) and
// the Now line; it hands the mouse to the current note tool.
#include <algorithm>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/pianoroll/NoteDrawer.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

// Paints the pane, finds the note under the pointer and moves the Now line. ForEachEventBefore
// walks the track's events for both painting and hit testing, and both measure notes with
// DisplayLength, so the clickable span matches the drawn one. The Now line is inverted rather than
// repainted, so m_tickNow must name the tick of the line on screen until that line has been
// erased. NotePaneWndProc sends painting and the right button to the view, and left button, move,
// timer and cancel messages to the current tool.
const int kMarkersElement = 19;

// The parameter is 64 bits wide so that adding a width to x cannot overflow before the clamp;
// 40000 becomes 32767.
int notePaneClamp16(long long v)
{
    return static_cast<int>(std::min<long long>(std::max<long long>(v, -32768), 32767));
}

} // namespace

// Calls visit for events of whatever type, stream by stream, up to but not including tickEnd. The
// walk begins at ScanBackStart() so that it can take in notes that start left of the view and
// reach into it; the visitor filters out what it does not want.
void CNoteView::ForEachEventBefore(long tickEnd,
                                   const std::function<void(CStream*, int, const CEvent&)>& visit) const
{
    if (!m_pTrack)
        return;
    const long from = ScanBackStart();
    CStreamPtrArray* streams = m_pTrack->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        const int n = stream->GetLength();
        // The length is read once and the break needs events in time order, so visit must not add,
        // remove or move events.
        for (int i = stream->IndexForTimeGE(from); i < n; ++i)
        {
            const CEvent e = stream->GetAt(i);
            if (e.GetTime() >= tickEnd)
                break;
            visit(stream, i, e);
        }
    }
}

RECT CNoteView::GetNoteRect(CStream* stream, int index) const
{
    const CEvent e = stream->GetAt(index);
    RECT r;
    r.left = TickToX(e.GetTime());
    r.right = TickToX(e.GetTime() + DisplayLength(e.GetDur()));
    r.top = KeyToY(e.GetKey());
    // One pixel less than the row, which leaves room for the rule PaintNotePane draws there: at a
    // row height of 10, a note with top 20 ends before y 29, where the rule runs.
    r.bottom = r.top + RowHeight() - 1;
    return r;
}

void CNoteView::InvalidateNote(CStream* stream, int index, bool alsoValue)
{
    if (alsoValue && m_nCtrlKind == 0)
        InvalidateValueBar(stream, index, false);
    if (!m_hwndNotes)
        return;
    RECT r = GetNoteRect(stream, index);
    // A rectangle's right and bottom edges lie outside it, so it grows by a pixel each way to
    // cover them.
    ++r.right;
    ++r.bottom;
    ::InvalidateRect(m_hwndNotes, &r, TRUE);
}

void CNoteView::DrawNowLine(HWND window, HDC dc, long tick)
{
    RECT client;
    ::GetClientRect(window, &client);
    const int x = TickToX(tick);
    const int old = ::SetROP2(dc, R2_NOT);
    ::MoveToEx(dc, x, 0, nullptr);
    ::LineTo(dc, x, client.bottom);
    ::SetROP2(dc, old);
}

void CNoteView::DrawMarkerLines(HDC dc, const RECT& paint, long tickEnd)
{
    if (!CurrentSeq)
        return;
    const CMarkerMap& markers = *CurrentSeq->GetMarkerMap();
    const int count = markers.GetLength();
    if (count == 0)
        return;
    const COLORREF old = ::SetBkColor(dc, GetElementColor(kMarkersElement));
    for (int i = markers.IndexForTime(m_tickLeft); i < count; ++i)
    {
        const long t = markers.GetTickTime(markers.GetAt(i));
        if (t > tickEnd)
            break;
        const int x = TickToX(t);
        // An opaque text call with no text fills the one-pixel rectangle with the background
        // color, so no pen or brush is needed.
        RECT line = {x, paint.top, x + 1, paint.bottom};
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    }
    ::SetBkColor(dc, old);
}

void CNoteView::PaintNotePane(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaintBackground(window, &ps);
    if (!dc)
        return;
    const RECT& P = ps.rcPaint;
    const long tickRight = TickRight();
    const int row = RowHeight();
    if (CurrentSeq && row > 0)
    {
        const CMeterMap& meters = *CurrentSeq->GetMeterMap();
        HGDIOBJ oldPen = ::SelectObject(dc, GetRulesPen());
        // Beat lines are left out when zoomed far out: with m_nPPQ at 120, a zoom of 5 gives 20
        // ticks per pixel against a limit of 15, while a zoom of 100 gives 1. Starting one tick
        // early lets a beat right at the left edge be found.
        if ((100 / m_nZoomTime) * m_nPPQ / 120 <= m_nPPQ / 8)
            for (long t = meters.TickNextBeat(std::max(m_tickLeft - 1, 0L)); t < tickRight; t = meters.TickNextBeat(t))
            {
                const int x = TickToX(t);
                ::MoveToEx(dc, x, P.top, nullptr);
                ::LineTo(dc, x, P.bottom);
            }
        ::SelectObject(dc, GetMajorRulesPen());
        for (long t = meters.TickNextMeas(std::max(m_tickLeft - 1, 0L)); t < tickRight; t = meters.TickNextMeas(t))
        {
            const int x = TickToX(t);
            ::MoveToEx(dc, x, P.top, nullptr);
            ::LineTo(dc, x, P.bottom);
        }
        for (int r = std::max(1, static_cast<int>(P.top / row));; ++r)
        {
            const int y = row * r;
            const int k = m_nTopKey - r;
            if (y > P.bottom || k < -1)
                break;
            // k is the key below the line, so a remainder of 11 marks the step from B up to C. Key
            // -1 stands below the lowest key and needs its own test, because -1 % 12 is -1.
            const bool octave = k % 12 == 11 || k == -1;
            if (!octave && m_nZoomKeys >= 7)
                continue;
            ::SelectObject(dc, octave ? GetMajorRulesPen() : GetRulesPen());
            ::MoveToEx(dc, P.left, y - 1, nullptr);
            ::LineTo(dc, P.right, y - 1);
        }
        ::SelectObject(dc, oldPen);
        DrawMarkerLines(dc, P, tickRight);

        if (!m_bHideNotes && m_pTrack)
        {
            CTrkEvtSelection* selection = GetAppSelection();
            NoteDrawer drawer(dc, m_bDrumMode ? NoteDrawer::Drum : NoteDrawer::Box);
            const int bottomKey = BottomKey();
            ForEachEventBefore(tickRight, [&](CStream* stream, int i, const CEvent& e) {
                if (e.GetType() != CEvent::Note)
                    return;
                const int key = e.GetKey();
                const long start = e.GetTime();
                const long length = DisplayLength(e.GetDur());
                if (key < bottomKey || key > m_nTopKey || start + length < m_tickLeft)
                    return;
                const int x = TickToX(start);
                const int y = KeyToY(key);
                long from = 0, thru = 0;
                const bool selected = selection && selection->IsEventSelected(stream, i, 0, &from, &thru);
                drawer.Draw(x, y, notePaneClamp16(static_cast<long long>(x) + LengthToWidth(length)), y + row - 1, selected);
            });
        }
        // Drawn last because it inverts what is already there; notes painted over it would leave
        // it broken and spoil the next erasing call.
        if (m_tickLeft <= m_tickNow && m_tickNow < tickRight)
            DrawNowLine(window, dc, m_tickNow);
    }
    ::EndPaint(window, &ps);
}

int CNoteView::HitTestNote(HWND window, int x, int y, CStream** outStream, int* outIndex, long* outTick)
{
    const int row = RowHeight();
    // Undoes KeyToY: with a row height of 10 and m_nTopKey at 72, y 25 lies in row 2 and gives key
    // 70.
    int key = row > 0 ? m_nTopKey - y / row : m_nTopKey;
    key = std::min(std::max(key, 0), 127);
    const long t = XToTick(x);
    if (outTick)
        *outTick = t;
    RECT client = {};
    ::GetClientRect(window, &client);
    const long tickRight = XToTick(client.right);
    CStream* hitStream = nullptr;
    int hitIndex = -1;
    long hitStart = 0, hitLength = 0;
    ForEachEventBefore(tickRight, [&](CStream* stream, int i, const CEvent& e) {
        if (e.GetType() != CEvent::Note || e.GetKey() != key)
            return;
        const long start = e.GetTime();
        const long length = DisplayLength(e.GetDur());
        // Compared in pixels with both ends included, so a note narrower than a pixel can still be
        // hit.
        if (TickToX(start) > x || x > TickToX(start + length))
            return;
        // The latest start wins; on equal starts, the later one in the walk.
        if (!hitStream || start >= hitStart)
        {
            hitStream = stream;
            hitIndex = i;
            hitStart = start;
            hitLength = length;
        }
    });
    if (outStream)
        *outStream = hitStream;
    if (outIndex)
        *outIndex = hitIndex;
    // On a miss the outputs already hold null and -1, and the tick is set either way.
    if (!hitStream)
        return 0;
    return NoteZone(hitStart, hitLength, t, m_bDrumMode != 0);
}

int CNoteView::EraseNoteAt(HWND window, int x, int y)
{
    CStream* stream = nullptr;
    int index = -1;
    if (!HitTestNote(window, x, y, &stream, &index, nullptr))
        return 0;
    if (!CRemoveEvent::DoAndRecord(stream, index, nullptr))
    {
        ErrorBoxId(1);
        return 0;
    }
    return 1;
}

int CNoteView::ModifyEventKeepSelection(CStream* stream, int index, CStream* newStream, const CEvent& event,
                                        int* newIndex)
{
    CTrkEvtSelection* selection = GetAppSelection();
    long a = 0, b = 0;
    // Asked before the edit, since afterwards index may belong to another event.
    const bool wasSelected = selection && selection->IsEventSelected(stream, index, 0, &a, &b);
    int placed = -1;
    if (!CModifyEvent::DoAndRecord(stream, index, newStream, event, m_hWnd, 1, &placed))
        return 0;
    if (newIndex)
        *newIndex = placed;
    // The event may already lie in the selection at its new place, so it is selected only if it
    // does not.
    if (wasSelected && placed >= 0 && !selection->IsEventSelected(newStream, placed, 0, &a, &b))
        selection->SelectEvent(newStream, placed);
    return 1;
}

void CNoteView::OnNowChanged(long now)
{
    if (!m_hwndNotes)
    {
        m_tickNow = now;
        return;
    }
    const long tickRight = TickRight();
    if (now < m_tickLeft || now >= tickRight)
    {
        const HWND capture = ::GetCapture();
        const bool held = capture && (capture == m_hwndNotes || capture == m_hwndCtrl);
        // A gesture in either pane, or Scroll Lock toggled on (the low bit), keeps the page from
        // turning. The old line is then erased and no new one drawn, as Now is out of view.
        if (held || (::GetKeyState(VK_SCROLL) & 1))
        {
            if (m_tickLeft <= m_tickNow && m_tickNow < tickRight)
                if (HDC dc = ::GetDC(m_hwndNotes))
                {
                    DrawNowLine(m_hwndNotes, dc, m_tickNow);
                    ::ReleaseDC(m_hwndNotes, dc);
                }
        }
        else
        {
            // Repainting comes later through WM_PAINT, by which time m_tickNow holds the new time,
            // so the line is not drawn here.
            m_tickLeft = NotePageLeftForNow(now, m_nZoomTime);
            UpdateHorzScrollBar(m_tickLeft);
            for (HWND pane : {m_hwndRuler, m_hwndNotes, m_hwndCtrl})
                if (pane)
                    ::InvalidateRect(pane, nullptr, TRUE);
            RefreshNoteNames(now, false);
        }
    }
    else if (HDC dc = ::GetDC(m_hwndNotes))
    {
        if (m_tickLeft <= m_tickNow && m_tickNow < tickRight)
            DrawNowLine(m_hwndNotes, dc, m_tickNow);
        DrawNowLine(m_hwndNotes, dc, now);
        ::ReleaseDC(m_hwndNotes, dc);
        RefreshNoteNames(now, false);
        // Needs the old time as well, so it runs before m_tickNow is updated.
        DrawRecordingNotes(now, m_tickNow);
    }
    m_tickNow = now;
}

LRESULT NotePaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view || !view->m_pNoteTool)
        return ::DefWindowProcA(window, message, wParam, lParam);
    // The casts keep the sign: while the mouse is captured, a position left of or above the pane
    // is negative, and LOWORD alone would give 65535 for -1.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT keys = static_cast<UINT>(wParam);
    switch (message)
    {
    case WM_PAINT: view->PaintNotePane(window); return 0;
    case WM_CANCELMODE: view->m_pNoteTool->OnCancelMode(window); return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse mid-gesture: the gesture ends as
        // cancelled, and whatever it sounds stops.
        if (reinterpret_cast<HWND>(lParam) != window)
            view->m_pNoteTool->OnCancelMode(window);
        return 0;
    case WM_TIMER: view->m_pNoteTool->OnTimer(window, wParam); return 0;
    case WM_MOUSEMOVE: view->m_pNoteTool->OnMouseMove(window, x, y, keys); return 0;
    case WM_LBUTTONDOWN: view->m_pNoteTool->OnMouseDown(window, 0, x, y, keys); return 0;
    case WM_LBUTTONUP: view->m_pNoteTool->OnMouseUp(window, x, y, keys); return 0;
    case WM_RBUTTONDOWN: view->DoNoteParamsDialog(x, y); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}
