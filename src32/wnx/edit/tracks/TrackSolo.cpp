/*
 * Mutes every track of the current song but one by writing the mute flags directly, and later
 * writes the old flags back. The first solo records each track's flag in g_savedMutes and sets
 * g_soloTrack; a later solo only changes which track is audible; Un-Solo restores the flags and
 * resets both. A g_soloTrack below 0 means that no solo is active, and the menu's enabling reads
 * the same variable.
 */
#include "src32/wnx/edit/tracks/TrackSolo.h"

#include <map>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

int g_soloTrack = -1;
// Track number to the mute flag it had when the first Solo began.
std::map<int, bool> g_savedMutes;

} // namespace

int GetSoloTrack(int* number)
{
    if (g_soloTrack < 0)
        return 0;
    if (number)
        *number = g_soloTrack;
    return 1;
}

void SoloTrack(int number)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return;
    if (g_soloTrack < 0)
    {
        CWaitCursor wait;
        CIntToTrackPtrDict* tracks = song->GetTracks();
        for (int i = 0; i < tracks->GetCount(); ++i)
        {
            int key = 0;
            CTrack* track = nullptr;
            tracks->GetAt(i, &key, &track);
            g_savedMutes[key] = track->GetIsMute() != 0;
            if (!track->GetIsMute())
                track->SetIsMute(1);
        }
        g_soloTrack = number;
        if (CTrack* solo = LookupTrack(song, number))
            solo->SetIsMute(0);
        UpdateAllViews(nullptr, HINT_TRACK_PROPS, -1);
        return;
    }
    // Another solo while one is active leaves g_savedMutes as the first one filled it. Muting
    // comes before unmuting, so soloing the same track again leaves it audible.
    const int old = g_soloTrack;
    CTrack* oldTrack = LookupTrack(song, old);
    if (oldTrack)
        oldTrack->SetIsMute(1);
    g_soloTrack = number;
    CTrack* solo = LookupTrack(song, number);
    if (solo)
        solo->SetIsMute(0);
    if (oldTrack)
        UpdateAllViews(nullptr, HINT_TRACK_PROPS, old);
    if (solo)
        UpdateAllViews(nullptr, HINT_TRACK_PROPS, number);
}

void UnsoloTracks()
{
    g_soloTrack = -1;
    {
        CWaitCursor wait;
        // A saved number that finds no track is passed over, and a track whose number was never
        // saved keeps its present mute.
        for (const auto& saved : g_savedMutes)
            if (CTrack* track = LookupTrack(CurrentSeq, saved.first))
                track->SetIsMute(saved.second ? 1 : 0);
        g_savedMutes.clear();
    }
    UpdateAllViews(nullptr, HINT_TRACK_PROPS, -1);
}

void RunSoloCommand(HWND, UINT)
{
    SoloTrack(GetCurrentTrackNumber());
}

void RunUnsoloCommand(HWND, UINT)
{
    UnsoloTracks();
}

int UnsoloEnabled(UINT)
{
    return g_soloTrack >= 0 ? 1 : 0;
}
