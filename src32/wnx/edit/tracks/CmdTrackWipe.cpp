/*
 * Empties tracks of their clips but leaves the tracks in place. Prepare duplicates each affected
 * clip with its links, DoIt runs Visit over the mirror's selected tracks or the current one, and
 * the views are told once the clips are gone.
 */
#include "src32/wnx/edit/tracks/CmdTrackWipe.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/hints/UpdateHints.h"

bool CCmdTrackWipe::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    for (int number = 0; number < 256; ++number)
    {
        CTrack* track = LookupTrack(selection->GetSeq(), number);
        if (!track || !IsSelectedOrCurrentTrack(selection, number))
            continue;
        CStreamPtrArray* clips = track->GetStreams();
        // A track without clips adds nothing to the snapshot, as there is nothing in it to wipe.
        for (int i = 0; i < clips->GetCount(); ++i)
            if (!snapshot->DupeStreamWithLinks(clips->GetAt(i), nullptr))
                return false;
    }
    return true;
}

bool CCmdTrackWipe::DoIt(CSelection* mirror)
{
    if (mirror->HasTracks())
    {
        if (!mirror->ForEachTrack(this))
            return false;
    }
    else
    {
        CTrack* current = LookupTrack(mirror->GetSeq(), GetCurrentTrackNumber());
        if (!current || Visit(mirror, current) != VisitNext)
            return false;
    }
    for (int number = 0; number < 256; ++number)
        if (IsSelectedOrCurrentTrack(mirror, number))
            UpdateAllViews(nullptr, HINT_TRACK_EVENTS, number);
    return true;
}

int CCmdTrackWipe::Visit(CSelection*, CTrack* track)
{
    CStreamPtrArray* clips = track->GetStreams();
    // Takes the first clip each time because the list shrinks: with clips A and B, removing A
    // moves B to index 0, where a rising index would miss it. After Destroy the pointer is only
    // compared, not followed.
    while (clips->GetCount() > 0)
    {
        CStream* clip = clips->GetAt(0);
        ForgetShadowStream(clip);
        CStream::Destroy(clip);
        // A clip the model left in the list is taken out here, so that the
        // walk always ends.
        if (clips->GetCount() > 0 && clips->GetAt(0) == clip)
            clips->RemoveAt(0, 1);
    }
    return VisitNext;
}
