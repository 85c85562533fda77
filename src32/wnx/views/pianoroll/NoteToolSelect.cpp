/*
 * Picks notes by click or rubber band and drags the selection in time and pitch. A press on a note
 * goes to Pressed, and then to Dragging once the pointer moves far enough or the timer fires; a
 * press on empty space goes to Banding. OnMouseUp ends every gesture, cancelled ones included, and
 * applies the result. Band and frame are drawn by inversion and share m_rect, so each must be
 * erased with the values it was drawn with before m_rect or the scroll position changes.
 */
#include <algorithm>
#include <cstdlib>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/clipboard/CmdDragDrop.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

// The pane's timer that starts a drag when the pointer holds still.
const UINT_PTR kDragTimer = 1;
const UINT kDragDelayMs = 300;
// A press becomes a drag once the pointer has moved this far.
const int kDragDistance = 3;

long noteToolSelectSnapped(CNoteView* view, long tick)
{
    // Pixels left of the song's start can give negative ticks; these snap as tick 0.
    if (tick < 0)
        tick = 0;
    return view->m_snap.SnapToGrid(tick, CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr);
}

} // namespace

CNoteToolSelect::CNoteToolSelect(HCURSOR arrow, HCURSOR moveCursor, HCURSOR copyCursor)
    : CNoteTool(arrow), m_moveCursor(moveCursor), m_copyCursor(copyCursor)
{
}

// Snaps the left edge, then adds back the distance from the grid measured at the press, so the
// frame steps with the grid while off-grid notes keep their offset. With a press at left edge 107
// and its grid point at 100, the offset is 7; when the edge later snaps to 140, the frame is drawn
// at 147.
int CNoteToolSelect::frameLeft(CNoteView* view) const
{
    return view->TickToX(noteToolSelectSnapped(view, view->XToTick(m_rect.left))) + m_gridOffset;
}

bool IsSelectedEvent(CTrkEvtSelection* selection, CStream* stream, int index)
{
    // The call needs somewhere to put a range; only its result is used here.
    long from = 0, thru = 0;
    return selection && selection->IsEventSelected(stream, index, 0, &from, &thru) != 0;
}

// Track and selection must not be null. Events that start before from are passed over even if they
// last into the band, and the loop stops at the first event after thru, which relies on streams
// being in time order.
bool SelectBandEvents(CTrack* track, CTrkEvtSelection* selection, long from, long thru, bool toggle,
                      const std::function<bool(const CEvent&)>& takes,
                      const std::function<void(CStream*, int)>& changed)
{
    bool any = false;
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        for (int i = std::max(0, stream->IndexForTimeGE(from)); i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            if (e.GetTime() > thru)
                break;
            if (!takes(e))
                continue;
            // An event that is already selected is left alone without toggle and is not reported
            // as changed.
            if (!IsSelectedEvent(selection, stream, i))
                selection->SelectEvent(stream, i);
            else if (toggle)
                selection->DeselectEvent(stream, i);
            else
                continue;
            changed(stream, i);
            any = true;
        }
    }
    return any;
}

void DrawRubberBand(HWND window, const RECT& band)
{
    HDC dc = ::GetDC(window);
    if (!dc)
        return;
    HPEN pen = ::CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    // The old pen is kept so that it can go back before DeleteObject, since GDI does not delete a
    // pen that is still selected.
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    // R2_NOT inverts the pixels whatever the pen's colour, so a second identical call restores
    // them.
    const int oldRop = ::SetROP2(dc, R2_NOT);
    ::Rectangle(dc, band.left, band.top, band.right, band.bottom);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(window, dc);
}

void CNoteToolSelect::drawBand(HWND window) const
{
    DrawRubberBand(window, m_rect);
}

void CNoteToolSelect::drawFrame(HWND window, CNoteView* view) const
{
    HDC dc = ::GetDC(window);
    if (!dc)
        return;
    HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    const int oldRop = ::SetROP2(dc, R2_NOT);
    // Only the horizontal position is snapped; the width and the rows come straight from m_rect.
    const int left = frameLeft(view);
    ::Rectangle(dc, left, m_rect.top, left + (m_rect.right - m_rect.left), m_rect.bottom);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(window, dc);
}

// Used when the timer starts the drag. No mouse move follows to draw the first frame, so it is
// drawn here; a drag started by movement gets its first frame at the end of OnMouseMove.
void CNoteToolSelect::startDrag(HWND window, CNoteView* view, bool copy)
{
    m_state = Dragging;
    ::SetCursor(copy ? m_copyCursor : m_moveCursor);
    drawFrame(window, view);
}

void CNoteToolSelect::OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (doubleClick || !view || m_state != Idle)
        return;
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    // Ctrl or Shift at the press keeps the present selection.
    const bool extend = (keys & (MK_CONTROL | MK_SHIFT)) != 0;
    bool changed = false;
    CStream* stream = nullptr;
    int index = -1;
    m_xDown = x;
    m_yDown = y;
    if (view->HitTestNote(window, x, y, &stream, &index, nullptr))
    {
        // Remembered for the release, where a Ctrl click deselects the note only if it was
        // selected before this press; otherwise the click would undo its own selection.
        m_wasSelected = IsSelectedEvent(selection, stream, index);
        if (!m_wasSelected)
        {
            if (!extend)
            {
                // The redraw comes before the selection is emptied, while the notes concerned are
                // still selected.
                view->RedrawSelectedNotes();
                if (CTrkEvtSelection* active = GetActiveSelection())
                    active->SelectNone();
            }
            selection->SelectEvent(stream, index);
            view->InvalidateNote(stream, index);
            changed = true;
        }
        m_state = Pressed;
        ::SetTimer(window, kDragTimer, kDragDelayMs, nullptr);
        ::SetCapture(window);
        // The union of the selected notes' bars is the frame that follows
        // the pointer.
        RECT all = {};
        bool any = false;
        if (CTrack* track = view->m_pTrack)
        {
            CStreamPtrArray* streams = track->GetStreams();
            for (int s = 0; s < streams->GetCount(); ++s)
            {
                CStream* each = streams->GetAt(s);
                for (int i = std::max(0, each->IndexForTimeGE(view->ScanBackStart())); i < each->GetLength(); ++i)
                {
                    if (each->GetAt(i).GetType() != CEvent::Note || !IsSelectedEvent(selection, each, i))
                        continue;
                    RECT r = view->GetNoteRect(each, i);
                    if (!any)
                        all = r;
                    else
                        ::UnionRect(&all, &all, &r);
                    any = true;
                }
            }
        }
        m_rect = all;
        // The anchor is where the frame stood at the press. The release measures the move from it,
        // so scrolling must shift it along with the notes.
        m_anchorLeft = m_rect.left;
        m_anchorTop = m_rect.top;
        m_gridOffset = m_anchorLeft - view->TickToX(noteToolSelectSnapped(view, view->XToTick(m_anchorLeft)));
        // The pointer keeps hold of the same spot in the frame.
        m_grabX = x - m_rect.left;
        m_grabY = y - m_rect.top;
        ::UpdateWindow(window);
        view->ShowNoteReadout(noteToolSelectSnapped(view, view->XToTick(x)), view->YToKey(y), false);
    }
    else
    {
        m_state = Banding;
        ::SetCapture(window);
        if (!extend)
        {
            view->RedrawSelectedNotes();
            selection->SelectNone();
            changed = true;
        }
        // The band starts as a point. The window is painted at once, because a repaint under an
        // inverted band would spoil its later erasing.
        m_rect = {x, y, x, y};
        ::UpdateWindow(window);
    }
    if (changed)
    {
        if (view->m_hwndRuler)
            ::InvalidateRect(view->m_hwndRuler, nullptr, TRUE);
        NotifySelectionChanged(view->GetHwnd());
    }
}

void CNoteToolSelect::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return;
    if (::GetCapture() != window || m_state == Idle)
    {
        SetCursor();
        view->ShowNoteReadout(noteToolSelectSnapped(view, view->XToTick(x)), view->YToKey(y), false);
        return;
    }
    if (m_state == Pressed)
    {
        // Moving 2 pixels on both axes is still a click; 3 pixels on either axis starts the drag.
        if (std::abs(x - m_xDown) < kDragDistance && std::abs(y - m_yDown) < kDragDistance)
            return;
        ::KillTimer(window, kDragTimer);
        // No frame has been drawn yet, so unlike the other two branches this one erases nothing.
        m_state = Dragging;
        ::SetCursor((keys & MK_CONTROL) ? m_copyCursor : m_moveCursor);
    }
    else if (m_state == Banding)
    {
        drawBand(window);
    }
    else
    {
        // Erased before any scrolling, because frameLeft depends on the view's present
        // tick-to-pixel mapping.
        drawFrame(window, view);
    }
    RECT client;
    ::GetClientRect(window, &client);
    bool scrolled = false;
    const int quarter = view->LengthToWidth(view->m_nPPQ);
    if (x < 0)
    {
        x = 0;
        // Only when the view really scrolled do the rectangle and the anchor shift by one quarter,
        // which keeps them over the same ticks. For a band this also carries its fixed corner
        // along with the notes.
        if (view->OnHScroll(SB_LINELEFT, 0))
        {
            ::OffsetRect(&m_rect, quarter, 0);
            m_anchorLeft += quarter;
            scrolled = true;
        }
    }
    else if (x >= client.right)
    {
        x = client.right - 1;
        if (view->OnHScroll(SB_LINERIGHT, 0))
        {
            ::OffsetRect(&m_rect, -quarter, 0);
            m_anchorLeft -= quarter;
            scrolled = true;
        }
    }
    if (scrolled && view->m_hwndRuler)
        ::UpdateWindow(view->m_hwndRuler);
    const int row = view->RowHeight();
    if (y < 0)
    {
        y = 0;
        // Scrolling up moves the notes down by one row, so the rectangle and the anchor go down
        // with them.
        if (view->ScrollKeys(SB_LINEUP, 0))
        {
            ::OffsetRect(&m_rect, 0, row);
            m_anchorTop += row;
            scrolled = true;
        }
    }
    else if (y >= client.bottom)
    {
        y = client.bottom - 1;
        if (view->ScrollKeys(SB_LINEDOWN, 0))
        {
            ::OffsetRect(&m_rect, 0, -row);
            m_anchorTop -= row;
            scrolled = true;
        }
    }
    if (m_state == Banding)
    {
        // Only this corner follows the pointer. It may lie left of or above the start; the release
        // puts the corners in order.
        m_rect.right = x;
        m_rect.bottom = y;
        drawBand(window);
    }
    else
    {
        ::OffsetRect(&m_rect, x - m_grabX - m_rect.left, y - m_grabY - m_rect.top);
        drawFrame(window, view);
        view->ShowNoteReadout(noteToolSelectSnapped(view, view->XToTick(x)), view->YToKey(y), false);
    }
    // A further move is asked for only after a scroll, so the repeat ends when the pointer is back
    // inside or the view can go no further.
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, view->GetHwnd(), 100);
}

void CNoteToolSelect::OnTimer(HWND window, UINT_PTR id)
{
    if (id != kDragTimer)
        return;
    ::KillTimer(window, kDragTimer);
    CNoteView* view = GetNoteViewFromWindow(window);
    // A timer message carries no key flags, so Ctrl is read from the keyboard; a negative value
    // means it is down. The state is tested because the press may have ended already.
    if (m_state == Pressed && view)
        startDrag(window, view, ::GetKeyState(VK_CONTROL) < 0);
}

// Changes the cursor only; whether the drag copies is decided by Ctrl at the release.
void CNoteToolSelect::OnModifierKey(int down)
{
    if (m_state != Dragging)
        return;
    ::SetCursor(down ? m_copyCursor : m_moveCursor);
    RefreshCursor();
}

void CNoteToolSelect::OnMouseUp(HWND window, int x, int y, UINT keys)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (m_state == Idle || !view)
        return;
    const int state = m_state;
    // The gesture is over before the capture goes, so that losing the
    // capture here does not end it twice.
    m_state = Idle;
    if (state == Pressed)
        ::KillTimer(window, kDragTimer);
    // The two end codes are whole values passed in place of key flags, so no Ctrl bit may be read
    // out of them.
    const bool endCode = keys == kNoteGestureCancel || keys == kNoteGestureDelete;
    const bool ctrl = !endCode && (keys & MK_CONTROL) != 0;
    x = std::max(x, 0);
    y = std::max(y, 0);
    CTrkEvtSelection* selection = GetAppSelection();
    bool changed = false;
    if (state == Banding)
    {
        // Erases the band as last drawn, before m_rect takes the release point.
        drawBand(window);
        if (!endCode && selection && view->m_pTrack)
        {
            m_rect.right = x;
            m_rect.bottom = y;
            RECT band = {std::min(m_rect.left, m_rect.right), std::min(m_rect.top, m_rect.bottom),
                         std::max(m_rect.left, m_rect.right), std::max(m_rect.top, m_rect.bottom)};
            const long from = view->XToTick(band.left), thru = view->XToTick(band.right);
            const int row = view->RowHeight();
            // Only rows wholly inside the band count. With top key 100, rows 10 pixels high and a
            // band from y 15 to 47, lowKey is 100 - 4 + 1 = 97 and highKey is 100 - 1 - 1 = 98. A
            // band within one row gives a low key above the high key and takes nothing. A band
            // starting at 0 covers the top row in full, so that row is included.
            const int lowKey = view->m_nTopKey - band.bottom / row + 1;
            const int highKey = band.top == 0 ? view->m_nTopKey : view->m_nTopKey - band.top / row - 1;
            const auto takes = [&](const CEvent& e) {
                // The note must end by thru; SelectBandEvents sees to it that it starts no earlier
                // than from.
                return e.GetType() == CEvent::Note && e.GetKey() >= lowKey && e.GetKey() <= highKey &&
                       e.GetTime() + view->DisplayLength(e.GetDur()) <= thru;
            };
            // Ctrl toggles. Shift needs no case of its own: the press kept the old selection, so
            // the band simply adds to it.
            changed = SelectBandEvents(view->m_pTrack, selection, from, thru, ctrl, takes,
                                       [view](CStream* stream, int i) { view->InvalidateNote(stream, i); });
        }
    }
    else if (state == Pressed)
    {
        CStream* stream = nullptr;
        int index = -1;
        // The note is looked up again at the release point, so nothing is deselected if the
        // pointer is no longer on a note.
        if (!endCode && ctrl && m_wasSelected && selection &&
            view->HitTestNote(window, x, y, &stream, &index, nullptr))
        {
            selection->DeselectEvent(stream, index);
            view->InvalidateNote(stream, index);
            changed = true;
        }
    }
    else if (state == Dragging)
    {
        drawFrame(window, view);
        if (::GetCapture() == window)
            ::ReleaseCapture();
        if (keys == kNoteGestureDelete)
        {
            // With Ctrl held, the delete gesture ends the drag and deletes nothing.
            if (::GetKeyState(VK_CONTROL) >= 0 && selection)
                DeleteSelectionNow(selection);
        }
        else if (keys != kNoteGestureCancel && selection && view->m_pTrack)
        {
            ::OffsetRect(&m_rect, x - m_grabX - m_rect.left, y - m_grabY - m_rect.top);
            // Both ends are snapped before subtracting, so the move is a difference of grid points
            // and off-grid notes keep their offset. An anchor at 500 that snaps to 480 and a drop
            // that snaps to 960 give 480, which takes the note to 980.
            const long anchorTick = noteToolSelectSnapped(view, view->XToTick(m_anchorLeft));
            long timeDelta = noteToolSelectSnapped(view, view->XToTick(m_rect.left)) - anchorTick;
            // A move that would take the anchor before tick 0 is cut to bring the selection's
            // start to 0. With the anchor and start at 100, a delta of -240 would reach -140, so
            // it becomes -100.
            if (timeDelta < 0 && std::max(view->XToTick(m_anchorLeft), 0L) + timeDelta < 0)
                timeDelta = -selection->GetFrom();
            // Both keys are read at the height where the frame was grabbed, so the result is the
            // number of keys between the two pointer rows.
            const int pitchDelta = view->YToKey(m_grabY + m_rect.top) - view->YToKey(m_grabY + m_anchorTop);
            // A drag that ends where it began runs no command.
            if (timeDelta != 0 || pitchDelta != 0)
            {
                CIntToTrackPtrDict tracks;
                tracks.Add(view->m_nTrack, view->m_pTrack);
                DragDropSelection(selection, &tracks, timeDelta, 0, pitchDelta,
                                  DragDropChromatic | (ctrl ? DragDropCopy : 0));
            }
        }
    }
    if (changed)
    {
        if (view->m_hwndRuler)
            ::InvalidateRect(view->m_hwndRuler, nullptr, TRUE);
        NotifySelectionChanged(view->GetHwnd());
    }
    // A drag has already given up the capture; this serves the pressed and banding states.
    if (::GetCapture() == window)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CNoteToolSelect::OnCancelMode(HWND window)
{
    // The position does not matter, as the cancel code skips each step that would apply it.
    OnMouseUp(window, 0, 0, kNoteGestureCancel);
}
