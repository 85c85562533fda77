/*
 * Collects the track numbers of all clips that share the stream's events, then sends one hint per
 * number. Gathering them in a set first means that two clips on one track cause a single update.
 */
#include "src32/wnx/edit/notify/NotifyStreamTracksChanged.h"

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/containers/TypedSet.h"

void NotifyStreamTracksChanged(HWND sender, CStream* stream)
{
    if (!stream)
        return;
    CSet<int> numbers;
    const CStreamPtrSet& siblings = stream->GetSiblings();
    for (int i = 0; i < siblings.GetCount(); ++i)
    {
        CStream* sibling = siblings.GetAt(i);
        // The hint carries only a number, which has a meaning in the current song alone.
        if (sibling->GetParentTrack() && sibling->GetParentSeq() == CurrentSeq)
            numbers.Add(sibling->GetParentTrack()->GetTrackNumber());
    }
    // A lone stream's siblings may not list the stream itself.
    if (stream->GetParentTrack() && stream->GetParentSeq() == CurrentSeq)
        numbers.Add(stream->GetParentTrack()->GetTrackNumber());
    // A null window leaves no view out.
    const HWND skipped = stream->IsLinked() ? nullptr : sender;
    for (int i = 0; i < numbers.GetCount(); ++i)
        UpdateAllViews(skipped, HINT_TRACK_EVENTS, numbers.GetAt(i));
}
