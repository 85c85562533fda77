/*
 * Finds tracks by number and makes sure that a track can take events, which needs at least one
 * stream. EnsureTrack looks first and calls CreateTrackWithStream only when something is missing;
 * that function adds just the missing parts.
 */
#include "src32/wnx/shell/clipboard/TrackHelpers.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

CTrack* LookupTrack(int number, CSeq* song)
{
    CTrack* track = nullptr;
    if (!song || !song->GetTracks()->Lookup(number, &track))
        return nullptr;
    return track;
}

bool EnsureTrack(int number, bool showErrors, bool* created)
{
    CTrack* track = LookupTrack(number, CurrentSeq);
    // A track without streams counts as missing, so *created becomes true for it although the
    // track itself was there.
    const bool exists = track && track->GetStreams()->GetCount() > 0;
    // Callers that do not ask what was made pass no flag.
    if (created)
        *created = !exists;
    return exists || CreateTrackWithStream(number, showErrors, true);
}

bool CreateTrackWithStream(int number, bool showErrors, bool sendHint)
{
    if (!CurrentSeq)
        return false;
    CPauser pause(CurrentSeq);
    CTrack* track = LookupTrack(number, CurrentSeq);
    if (!track)
    {
        track = CTrack::Create(CurrentSeq, number);
        if (!track)
        {
            if (showErrors)
                ErrorBoxId(IDS_CANNOT_ADD_TRACK);
            return false;
        }
        track->SetIsMute(0);
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, number);
    }
    if (track->GetStreams()->GetCount() == 0)
        CStream::Create(track, 1, CStream::RecordInTrack);
    // Success is judged by the stream count, which covers both a stream made just now and one that
    // was already there.
    if (track->GetStreams()->GetCount() > 0)
    {
        if (sendHint)
            UpdateAllViews(nullptr, HINT_TRACK_PROPS, number);
        return true;
    }
    if (showErrors)
        ErrorBoxId(IDS_CANNOT_ADD_TRACK);
    return false;
}
