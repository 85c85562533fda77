/*
 * Turns a press, drag and release in the note pane into a new, moved, copied, resized or deleted
 * note. The press hit-tests the point and sets the flags that decide what the drag may change; the
 * moves read those flags, and the release clears them and commits. A move drags a bitmap over the
 * pane and leaves the stream alone until the release, while a resize writes each new length into
 * the stream and puts the pressed note back before recording. Cancel and delete arrive at the
 * release handler as special key values, so a gesture has one way out while the tool lives.
 */
#include <algorithm>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/pianoroll/NoteDrawer.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

// Times left of the song's start count as 0 before they are snapped. Without a song the grid gets
// no meter map.
long noteToolDrawSnapped(CNoteView* view, long tick)
{
    if (tick < 0)
        tick = 0;
    return view->m_snap.SnapToGrid(tick, CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr);
}

// A pitch set here drops the note's spelling.
void setPlainKey(CEvent& note, int key)
{
    note.SetKey(key);
    note.SetEnharmonicSpelling(CEvent::SpellFromKey);
}

} // namespace

CNoteToolDraw::~CNoteToolDraw()
{
    // Replaced or deleted mid-drag (another tool, the view closing): the
    // song keeps the note as it was and nothing goes on sounding.
    if (m_bResize)
        restorePressed();
    if (m_bSounding)
        sendAudition(false);
    freePictures();
}

// Sends m_audition to the track's port, with velocity 0 as the note-off. The off must carry the
// key that was sounded, so callers send it before they change m_audition.
void CNoteToolDraw::sendAudition(bool on)
{
    // With a negative port nothing is sent and m_bSounding stays as it was.
    if (m_port < 0)
        return;
    // The velocity is zeroed in a copy, so m_audition keeps its own.
    CEvent message = m_audition;
    if (!on)
        message.SetVel(0);
    CTheOutPorts::RenderMidiEvent(m_port, m_channel, message, m_keyOffset, m_velOffset);
    m_bSounding = on;
}

void CNoteToolDraw::restorePressed()
{
    // The index is checked again because the stream may have become shorter since the press.
    if (m_pStream && m_nIndex >= 0 && m_nIndex < m_pStream->GetLength())
        m_pStream->SetAt(m_nIndex, m_pressed);
}

void CNoteToolDraw::freePictures()
{
    if (m_saveUnder)
        ::DeleteObject(m_saveUnder);
    if (m_picture)
        ::DeleteObject(m_picture);
    // Cleared handles make a second call harmless; the release and the destructor both come here.
    m_saveUnder = m_picture = nullptr;
    m_bShown = 0;
}

// Saves the pane under the picture's place and draws the picture there.
void CNoteToolDraw::showPicture(HWND window)
{
    // A picture already on the pane must not be saved again: the save-under would then hold the
    // picture itself, and hiding it would leave it behind. If either bitmap could not be made, the
    // gesture goes on without a picture.
    if (!m_saveUnder || !m_picture || m_bShown)
        return;
    HDC dc = ::GetDC(window);
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, m_saveUnder);
    ::BitBlt(mem, 0, 0, m_width, m_height, dc, m_left, m_top, SRCCOPY);
    ::SelectObject(mem, m_picture);
    ::BitBlt(dc, m_left, m_top, m_width, m_height, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(window, dc);
    m_bShown = 1;
}

// Puts back what the picture covered.
void CNoteToolDraw::hidePicture(HWND window)
{
    if (!m_saveUnder || !m_bShown)
        return;
    HDC dc = ::GetDC(window);
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, m_saveUnder);
    ::BitBlt(dc, m_left, m_top, m_width, m_height, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(window, dc);
    m_bShown = 0;
}

void CNoteToolDraw::movePicture(HWND window, int left, int top)
{
    // An unmoved picture is left alone, which spares a needless erase and redraw.
    if (left == m_left && top == m_top)
        return;
    // Hiding uses m_left and m_top to find the place to restore, so it has to come before they
    // change.
    hidePicture(window);
    m_left = left;
    m_top = top;
    showPicture(window);
}

// Hit zone 0 is empty pane and starts a new note, 1 moves a note in time, 3 resizes it, and any
// other zone moves it in pitch. A double click starts nothing.
void CNoteToolDraw::OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (doubleClick || !view || !view->m_pTrack)
        return;
    m_bTimeMove = m_bPitchMove = m_bResize = m_bReplace = 0;
    m_hwndPane = window;
    // The track's output settings are kept in the tool, so that the note-off can be sent even when
    // the view can no longer be found.
    m_pTrack = view->m_pTrack;
    m_port = m_pTrack->GetPort();
    m_channel = m_pTrack->GetChan();
    m_keyOffset = m_pTrack->GetKeyPlus();
    m_velOffset = m_pTrack->GetVelPlus();
    CStream* stream = nullptr;
    int index = -1;
    long tick = 0;
    const int zone = view->HitTestNote(window, x, y, &stream, &index, &tick);
    m_pStream = stream;
    m_nIndex = index;
    CEvent note;
    if (zone == 0)
    {
        note.SetType(CEvent::Note);
        note.SetMidiChan(view->m_nDefChannel);
        note.SetTime(std::max(tick, 0L));
        // The start is not snapped yet; the release does that.
        setPlainKey(note, view->YToKey(y));
        note.SetVel(view->m_nDefVelocity);
        note.SetDur(view->m_wDefDuration);
        // A new note may be dragged both in time and in pitch until the release.
        m_bTimeMove = m_bPitchMove = 1;
        m_tickOffset = 0;
    }
    else if (zone == 3)
    {
        m_bResize = 1;
        // The stream's note changes during the drag, so this copy is what a cancel restores and
        // what the undo step starts from.
        m_pressed = stream->GetAt(index);
        // As a move here before the capture: the read-out shows the press
        // point and the cursor the resize arrows.
        OnMouseMove(window, x, y, keys);
        ::SetCapture(window);
        return;
    }
    else
    {
        note = stream->GetAt(index);
        // How far into the note the press fell: for a note at 960 pressed at 1000 this is 40, and
        // an unsnapped release at 1500 puts the start at 1460.
        m_tickOffset = tick - note.GetTime();
        if (zone == 1)
            m_bTimeMove = 1;
        else
            m_bPitchMove = 1;
        ::SetCursor(::LoadCursor(nullptr, zone == 1 ? IDC_SIZEWE : IDC_SIZENS));
    }
    m_working = m_pressed = note;
    // A pure time move stays silent, as its key does not change.
    if (m_bPitchMove)
    {
        m_audition = note;
        sendAudition(true);
    }
    const int row = view->RowHeight();
    m_left = view->TickToX(note.GetTime());
    // Rounds down to the top of the row: with rows of 8 pixels, y = 29 gives 24.
    m_top = row > 0 ? y / row * row : y;
    // At least one pixel each way, since the bitmaps are made in this size.
    m_width = std::max(view->LengthToWidth(view->DisplayLength(note.GetDur())), 1);
    m_height = std::max(row - 1, 1);
    m_grabX = x - m_left;
    m_grabY = y - m_top;
    // With Ctrl held the pressed note stays where it is and the release inserts a copy.
    m_bReplace = zone != 0 && !(keys & MK_CONTROL);
    bool selected = false;
    if (m_bReplace)
    {
        // The grid shows through where the note was.
        ::UpdateWindow(window);
        // The note's place is repainted at once with the notes hidden, so that the save-under
        // taken by showPicture holds bare grid. The flag must be off again before any other
        // painting; the UpdateWindow above has already finished what was pending.
        view->m_bHideNotes = 1;
        RECT place = {m_left, m_top, m_left + m_width + 1, m_top + m_height + 1};
        ::RedrawWindow(window, &place, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        view->m_bHideNotes = 0;
        long a = 0, b = 0;
        CTrkEvtSelection* selection = GetAppSelection();
        selected = selection && selection->IsEventSelected(stream, index, 0, &a, &b);
    }
    HDC dc = ::GetDC(window);
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would give
    // monochrome ones.
    m_saveUnder = ::CreateCompatibleBitmap(dc, m_width, m_height);
    m_picture = ::CreateCompatibleBitmap(dc, m_width, m_height);
    if (m_picture)
    {
        HDC mem = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(mem, m_picture);
        RECT all = {0, 0, m_width, m_height};
        ::FillRect(mem, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        {
            // The inner block ends the drawer's life while its DC still exists and the bitmap is
            // still selected.
            NoteDrawer drawer(mem, view->m_bDrumMode ? NoteDrawer::Drum : NoteDrawer::Box);
            drawer.Draw(0, 0, m_width, m_height, selected);
        }
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
    }
    ::ReleaseDC(window, dc);
    showPicture(window);
    view->ShowNoteReadout(noteToolDrawSnapped(view, note.GetTime()), note.GetKey(), false);
    ::SetCapture(window);
}

// Without the capture or a gesture this shows just the read-out and the cursor for the zone under
// the pointer. Otherwise it scrolls if the pointer has left the pane, then applies the resize or
// moves the picture.
void CNoteToolDraw::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return;
    if (::GetCapture() != window || !(m_bTimeMove || m_bPitchMove || m_bResize))
    {
        view->ShowNoteReadout(noteToolDrawSnapped(view, view->XToTick(x)), view->YToKey(y), false);
        const int zone = view->HitTestNote(window, x, y, nullptr, nullptr, nullptr);
        if (zone == 1 || zone == 3)
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        else if (zone == 2)
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        else
            SetCursor();
        return;
    }
    RECT client;
    ::GetClientRect(window, &client);
    bool scrolled = false;
    if (m_bTimeMove || m_bResize)
    {
        int code = -1;
        if (x < 0)
        {
            x = 0;
            code = SB_LINELEFT;
        }
        else if (x >= client.right)
        {
            x = client.right - 1;
            code = SB_LINERIGHT;
        }
        if (code >= 0)
        {
            // The picture is off the pane while it scrolls; otherwise its pixels would scroll
            // along and the saved ones would no longer match what lies beneath.
            hidePicture(window);
            const long before = view->m_tickLeft;
            if (view->OnHScroll(code, 0))
            {
                // The x at which the old left edge now lies is the distance scrolled: if the
                // contents went 20 pixels left it is -20, and the picture's place follows them.
                m_left += view->TickToX(before);
                scrolled = true;
                if (view->m_hwndRuler)
                    ::UpdateWindow(view->m_hwndRuler);
            }
            showPicture(window);
        }
    }
    if (m_bPitchMove)
    {
        int code = -1;
        if (y < 0)
        {
            y = 0;
            code = SB_LINEUP;
        }
        else if (y >= client.bottom)
        {
            y = client.bottom - 1;
            code = SB_LINEDOWN;
        }
        if (code >= 0)
        {
            hidePicture(window);
            if (view->ScrollKeys(code, 0))
            {
                // Scrolling up a line brings the contents down by one row, and the picture's place
                // goes with them.
                m_top += code == SB_LINEUP ? view->RowHeight() : -view->RowHeight();
                scrolled = true;
            }
            showPicture(window);
        }
    }
    if (m_bResize)
    {
        if (m_pStream && m_nIndex >= 0 && m_nIndex < m_pStream->GetLength())
        {
            CEvent note = m_pStream->GetAt(m_nIndex);
            const long tick = view->XToTick(x);
            // A pointer at or before the note's start leaves the length as it was.
            if (tick > note.GetTime())
            {
                long duration = (tick - note.GetTime()) & 0xFFFF;
                const long grid = view->m_snap.grid;
                // The length, not the end, is rounded to the grid, with one grid step as the
                // least. With a grid of 120, a length of 170 gives 230 / 120 * 120 = 120, 185
                // gives 240, and 50 would give 0 and is raised to 120.
                if (view->m_snap.on && grid > 1)
                    duration = std::max((duration + grid / 2) / grid * grid, grid);
                const uint16_t length = static_cast<uint16_t>(duration);
                if (length != note.GetDur())
                {
                    // Taken before the length changes, so that the strip repainted below spans the
                    // old end and the new one.
                    const int oldEnd = view->TickToX(note.GetTime() + view->DisplayLength(note.GetDur()));
                    note.SetDur(length);
                    // Live in the stream; recorded as one step at the release.
                    m_pStream->SetAt(m_nIndex, note);
                    view->m_wDefDuration = note.GetDur();
                    view->m_nDefVelocity = note.GetVel();
                    view->m_nDefChannel = note.GetMidiChan();
                    const int newEnd = view->TickToX(note.GetTime() + view->DisplayLength(note.GetDur()));
                    const int top = view->KeyToY(note.GetKey());
                    RECT strip = {std::min(oldEnd, newEnd) - 3, top, std::max(oldEnd, newEnd) + 3,
                                  top + view->RowHeight()};
                    ::InvalidateRect(window, &strip, TRUE);
                    ::UpdateWindow(window);
                }
            }
            if (y >= 0 && y < client.bottom)
                view->ShowNoteReadout(noteToolDrawSnapped(view, view->XToTick(x)), note.GetKey(), false);
            // After the pointer's read-out, whose strip it shares.
            view->ShowDurationReadout(true, note.GetDur());
        }
    }
    else
    {
        if (m_bTimeMove)
        {
            // With the grid on, the picture's left edge jumps to the snapped tick under the
            // pointer, and the grab offsets are reset to match. If the pointer is at 1000 and
            // snaps to 960, m_tickOffset becomes 40, so a release at that x gives 960 again.
            if (view->m_snap.on && view->m_snap.grid > 1)
            {
                const long at = view->XToTick(x);
                const long grid = noteToolDrawSnapped(view, at);
                m_grabX = x - view->TickToX(grid);
                m_tickOffset = at - grid;
            }
        }
        else
        {
            // Holds the picture's left edge: movePicture gets x - m_grabX, which is m_left again.
            x = m_left + m_grabX;
        }
        int pitch = m_working.GetKey();
        if (m_bPitchMove)
        {
            const int row = std::max(view->RowHeight(), 1);
            // Takes the row nearest to the picture's top, not the row under the pointer. With rows
            // of 8, top key 100, m_grabY 3 and y = 30, (30 + 4 - 3) / 8 = 3 gives key 97. The
            // result is kept within 0 to 127.
            pitch = std::min(std::max(view->m_nTopKey - (y + row / 2 - m_grabY) / row, 0), 127);
            if (pitch != m_working.GetKey())
            {
                // The old key is silenced while m_audition still holds it; a move within the same
                // key does not sound it again.
                sendAudition(false);
                setPlainKey(m_working, pitch);
                m_audition = m_working;
                sendAudition(true);
            }
        }
        else
        {
            y = m_top + m_grabY;
        }
        movePicture(window, x - m_grabX, y - m_grabY);
        view->ShowNoteReadout(noteToolDrawSnapped(view, view->XToTick(m_left)), pitch, false);
    }
    // Asks for a further mouse move, so that scrolling goes on while the pointer rests outside the
    // pane.
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, view->GetHwnd(), 100);
    (void)keys;
}

// Commits the gesture, or drops it when keys is kNoteGestureCancel or kNoteGestureDelete. With no
// gesture under way it does nothing, so a repeated call is harmless.
void CNoteToolDraw::OnMouseUp(HWND window, int x, int y, UINT keys)
{
    if (!(m_bTimeMove || m_bPitchMove || m_bResize))
        return;
    CNoteView* view = GetNoteViewFromWindow(window);
    // The flags are copied because they are cleared before the capture is released, and the rest
    // of the release still depends on them.
    const bool resize = m_bResize != 0;
    const bool timeMove = m_bTimeMove != 0, pitchMove = m_bPitchMove != 0;
    // The gesture is over before the capture goes, so that losing the
    // capture here does not end it twice.
    m_bResize = m_bTimeMove = m_bPitchMove = 0;
    if (::GetCapture() == window)
        ::ReleaseCapture();
    // Without a view nothing can be committed, so a resized note gets its old length back and the
    // sound and the pictures are ended.
    if (!view)
    {
        if (resize)
            restorePressed();
        if (m_bSounding)
            sendAudition(false);
        freePictures();
        return;
    }
    const HWND sender = view->GetHwnd();
    if (resize)
    {
        view->ShowDurationReadout(false, 0);
        const bool valid = m_pStream && m_nIndex >= 0 && m_nIndex < m_pStream->GetLength();
        if (keys == kNoteGestureDelete)
        {
            if (valid && !CRemoveEvent::DoAndRecord(m_pStream, m_nIndex, nullptr))
                ErrorBoxId(1);
        }
        else if (keys == kNoteGestureCancel)
        {
            restorePressed();
            UpdateAllViews(nullptr, HINT_TRACK_EVENTS, view->m_nTrack);
        }
        else if (valid)
        {
            // The new length is read out before the pressed note goes back, so that the recorded
            // step runs from the length at the press to the one at the release.
            const CEvent changed = m_pStream->GetAt(m_nIndex);
            restorePressed();
            int newIndex = -1;
            if (!view->ModifyEventKeepSelection(m_pStream, m_nIndex, m_pStream, changed, &newIndex))
                ErrorBoxId(1);
        }
        return;
    }
    if (pitchMove && m_bSounding)
        sendAudition(false);
    if (keys == kNoteGestureDelete)
    {
        // Deleting removes a note that was being moved; a new note or a Ctrl copy is not in the
        // stream yet, so just its picture goes.
        if (m_bReplace && m_pStream && m_nIndex >= 0)
            CRemoveEvent::DoAndRecord(m_pStream, m_nIndex, nullptr);
        else
            hidePicture(window);
        freePictures();
        return;
    }
    if (keys == kNoteGestureCancel)
    {
        hidePicture(window);
        freePictures();
        // For a note lifted at the press, hidePicture puts back bare grid, so the views are told
        // that the track's events need showing again.
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, view->m_nTrack);
        return;
    }
    CEvent note = m_working;
    // Subtracts the grab offset first and snaps after, so it is the note's start that lands on the
    // grid, not the pointer.
    if (timeMove)
        note.SetTime(noteToolDrawSnapped(view, view->XToTick(x) - m_tickOffset));
    if (pitchMove)
    {
        const int row = std::max(view->RowHeight(), 1);
        // Worked out again from the release point with the same rounding as in the drag, since the
        // release may come at a point no move reported.
        setPlainKey(note, std::min(std::max(view->m_nTopKey - (y + row / 2 - m_grabY) / row, 0), 127));
    }
    // The picture goes before the stream changes; put back later, the saved pixels would cover
    // what the change had painted.
    hidePicture(window);
    freePictures();
    if (m_bReplace)
    {
        // Done while the index still refers to the note at its old place; the change may give it
        // another index.
        view->InvalidateNote(m_pStream, m_nIndex);
        int newIndex = -1;
        if (!view->ModifyEventKeepSelection(m_pStream, m_nIndex, m_pStream, note, &newIndex))
            ErrorBoxId(1);
    }
    else
    {
        // A new note or a copy goes into a stream found by its time, or into a new one if the
        // track has none to offer, at the index that belongs to its start.
        CStream* stream = view->m_pTrack->FindStreamNearTime(note.GetTime());
        if (!stream)
            stream = CStream::Create(view->m_pTrack, 1, CStream::RecordInTrack);
        if (!stream || !CInsertEvent::DoAndRecord(stream, stream->IndexForTimeGE(note.GetTime()), note, sender))
            ErrorBoxId(1);
    }
    // The next note drawn on empty pane starts with these values.
    view->m_wDefDuration = note.GetDur();
    view->m_nDefVelocity = note.GetVel();
    view->m_nDefChannel = note.GetMidiChan();
    if (view->m_hwndCtrl)
    {
        RECT client;
        ::GetClientRect(view->m_hwndCtrl, &client);
        // In the controller pane two narrow strips are repainted, at the start the note had at the
        // press and at its new start. The old one is skipped when it lies left of the view.
        if (m_pressed.GetTime() >= view->m_tickLeft)
        {
            const int x0 = view->TickToX(m_pressed.GetTime());
            RECT strip = {x0, 0, x0 + 2, client.bottom};
            ::InvalidateRect(view->m_hwndCtrl, &strip, TRUE);
        }
        const int x1 = view->TickToX(note.GetTime());
        RECT strip = {x1, 0, x1 + 2, client.bottom};
        ::InvalidateRect(view->m_hwndCtrl, &strip, TRUE);
    }
}

void CNoteToolDraw::OnCancelMode(HWND window)
{
    // The zero coordinates do not matter, as the cancel branches return before the point is used.
    OnMouseUp(window, 0, 0, kNoteGestureCancel);
}
