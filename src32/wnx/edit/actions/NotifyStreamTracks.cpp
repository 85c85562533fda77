/*
 * Walks the stream's siblings to collect the numbers of their tracks in the current song, then
 * sends one hint for each number.
 */
#include "src32/wnx/edit/actions/NotifyStreamTracks.h"

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/containers/TypedSet.h"

void NotifyStreamTracksChanged(HWND sender, CStream* stream)
{
    if (!stream)
        return;
    // A set, so that a track holding several linked clips gets a single hint.
    CSet<int> numbers;
    const CStreamPtrSet& siblings = stream->GetSiblings();
    for (int i = 0; i < siblings.GetCount(); ++i)
    {
        CStream* sibling = siblings.GetAt(i);
        CTrack* track = sibling ? sibling->GetParentTrack() : nullptr;
        // A clip without a track, or one in another song, has no number that means anything to the
        // current song's views.
        if (track && sibling->GetParentSeq() == CurrentSeq)
            numbers.Add(track->GetTrackNumber());
    }
    HWND skipped = stream->IsLinked() ? nullptr : sender;
    for (int i = 0; i < numbers.GetCount(); ++i)
        UpdateAllViews(skipped, HINT_TRACK_EVENTS, numbers.GetAt(i));
}
