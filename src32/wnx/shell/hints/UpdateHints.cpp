#include "src32/wnx/shell/hints/UpdateHints.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/views/AppViews.h"

unsigned long ChangeCounter = 0;
long LastBroadcastNow = 0x7FFFFFFF;

namespace {

// Hints that change what a view must hold at once (a clip or track about to
// go, a renumbering table that lives only during the call, the song going
// or coming) are always sent; the others may wait in the queue.
bool MustBeSent(unsigned code)
{
    return code == HINT_STREAM_REMOVING || code == HINT_TRACK_REMOVED || code == HINT_TRACKS_RENUMBERED ||
           code == HINT_SONG_CLOSED || code == HINT_SONG_NEW;
}

void SortStreamsOfTrack(CSeq* song, long track)
{
    CIntToTrackPtrDict* tracks = song->GetTracks();
    if (track == -1)
    {
        for (int i = 0; i < tracks->GetCount(); ++i)
            if (CTrack* t = tracks->GetAt(i))
                t->SortStreamsByTime();
        return;
    }
    CTrack* t = nullptr;
    if (tracks->Lookup(static_cast<int>(track), &t) && t)
        t->SortStreamsByTime();
}

// Posts the hint unless the first hint waiting in the window's queue is
// already the same one: repeated edits then cost one redraw.
void PostUnlessWaiting(HWND window, unsigned code, LPARAM value)
{
    MSG waiting;
    if (::PeekMessageA(&waiting, window, WM_UPDATEHINT, WM_UPDATEHINT, PM_NOREMOVE) &&
        waiting.wParam == code && waiting.lParam == value)
        return;
    ::PostMessageA(window, WM_UPDATEHINT, code, value);
}

void CountChange()
{
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
}

} // namespace

void KeepSongUnchangedSince(unsigned long changesBefore)
{
    if (changesBefore != 0 || ChangeCounter == 0)
        return;
    ChangeCounter = 0;
    UpdateFrameTitle();
}

void UpdateAllViews(HWND sender, unsigned code, LPARAM value)
{
    code &= 0xFFFF;
    // Now hints come only from the refresh request.
    if (code == HINT_NOW)
        return;
    CSeq* song = CurrentSeq;
    if (song && code == HINT_TRACK_EVENTS)
        SortStreamsOfTrack(song, value);
    if (song && code == HINT_SONG_NEW)
        SortStreamsOfTrack(song, -1);
    if (code == HINT_TIMEBASE && (value & 0xFFFF) == 0 && song)
        value = static_cast<long>(MAKELONG(song->GetPPQ(), song->GetPPQ()));
    // The application selection follows the song before any view hears.
    AppSelectionOnHint(code, value);
    if (code == HINT_REFRESH)
    {
        if (!song)
            return;
        const long now = song->GetNow();
        if (now == LastBroadcastNow)
            return;
        LastBroadcastNow = now;
        code = HINT_NOW;
        value = now;
    }

    const HWND active = ActiveViewWindow;
    if (active && active != sender)
        ::SendMessageA(active, WM_UPDATEHINT, code, value);
    const HWND bar = ControlBarWindow;
    if (bar && bar != sender)
        ::SendMessageA(bar, WM_UPDATEHINT, code, value);
    if (code == HINT_NOW && bar)
        ::PostMessageA(bar, WM_CONTROLBARNOW, 0, 0);

    if (MdiClientWindow)
    {
        HWND next = nullptr;
        for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = next)
        {
            // A receiver may close itself: read the next one first.
            next = ::GetWindow(child, GW_HWNDNEXT);
            if (child == sender || child == active || ::GetWindow(child, GW_OWNER))
                continue;
            if (MustBeSent(code) || !Settings.postRedraws)
                ::SendMessageA(child, WM_UPDATEHINT, code, value);
            else
                PostUnlessWaiting(child, code, value);
        }
    }

    switch (code)
    {
    case HINT_INSTRUMENTS:
    case HINT_SELECTION:
    case HINT_NOW:
    case HINT_COLORS:
        break;
    case HINT_TRACK_EVENTS:
        if (song)
            song->SetHasMoved(1);
        CountChange();
        break;
    case HINT_SONG_NEW:
        if (song)
            song->SetHasMoved(1);
        break;
    default:
        CountChange();
    }

    if (song && (code == HINT_TRACK_PROPS || code == HINT_TRACK_PORT || code == HINT_TRACK_EVENTS ||
                 code == HINT_SONG_NEW))
    {
        song->LimitPlayingAudioTracks();
        // Tracks muted to keep within the engine's limit: every view shows
        // the new mutes.
        if (song->GetTrackMuteChanged())
            UpdateAllViews(nullptr, HINT_TRACK_PROPS, -1);
    }
}

void UpdateAllViewsRefresh()
{
    UpdateAllViews(nullptr, HINT_REFRESH, 0);
}

void SetNowAndShowIt(long now)
{
    if (!CurrentSeq)
        return;
    CurrentSeq->SetNow(now);
    UpdateAllViewsRefresh();
    for (HWND shown : {ControlBarWindow, MdiClientWindow})
        if (shown)
            ::RedrawWindow(shown, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}
