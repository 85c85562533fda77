/*
 * Answers which track is current, which track sits in a slot, and whether a slot is selected or
 * current.
 */
#include "src32/wnx/edit/tracks/CurrentTrack.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

int GetCurrentTrackNumber()
{
    // Without a hook, slot 0 counts as the current track.
    return CurrentTrackNumber ? CurrentTrackNumber() : 0;
}

CTrack* LookupTrack(const CSeq* song, int number)
{
    CTrack* track = nullptr;
    if (!song || number < 0 || number > 255)
        return nullptr;
    if (!song->GetTracks()->Lookup(number, &track))
        return nullptr;
    return track;
}

bool IsSelectedOrCurrentTrack(CSelection* selection, int number)
{
    return number == GetCurrentTrackNumber() || (selection && selection->IsTrackSelected(number));
}
