/*
 * Removes whole tracks in two steps: Prepare puts the affected tracks and clips into the snapshot,
 * then DoIt destroys their counterparts in the mirror through Visit. The current track is the
 * target when the mirror has no selected tracks.
 */
#include "src32/wnx/edit/tracks/CmdTrackKill.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"

bool CCmdTrackKill::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    for (int number = 0; number < 256; ++number)
    {
        CTrack* track = LookupTrack(selection->GetSeq(), number);
        if (!track || !IsSelectedOrCurrentTrack(selection, number))
            continue;
        CStreamPtrArray* clips = track->GetStreams();
        // A track without clips is duplicated by itself, since the loop below would add nothing
        // for it.
        if (clips->GetCount() == 0 && !snapshot->DupeTrack(number, nullptr))
            return false;
        for (int i = 0; i < clips->GetCount(); ++i)
            if (!snapshot->DupeStreamWithLinks(clips->GetAt(i), nullptr))
                return false;
    }
    return true;
}

bool CCmdTrackKill::DoIt(CSelection* mirror)
{
    if (mirror->HasTracks())
        return mirror->ForEachTrack(this) != 0;
    CTrack* current = LookupTrack(mirror->GetSeq(), GetCurrentTrackNumber());
    return current && Visit(mirror, current) == VisitRemoved;
}

int CCmdTrackKill::Visit(CSelection*, CTrack* track)
{
    CStreamPtrArray* clips = track->GetStreams();
    // The clips and then the track are forgotten while their pointers are still valid; Destroy
    // must come last.
    for (int i = 0; i < clips->GetCount(); ++i)
        ForgetShadowStream(clips->GetAt(i));
    ForgetShadowTrack(track);
    CTrack::Destroy(track);
    return VisitRemoved;
}
