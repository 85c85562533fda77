/*
 * Keeps the time ranges an overwrite pass has to clear, then clears them together. During the
 * pass, ranges are opened and closed in one shared list that owns them. At the end
 * WipeRecordedRanges edits copies of the affected streams in a snapshot and wraps that snapshot in
 * an undo action. The song takes on the result when the action is committed, and the list is
 * emptied on each way out.
 */
#include "src32/wnx/shell/transport/WipeRanges.h"

#include <new>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/RecordDestinations.h"
#include "src32/wnx/shell/transport/UndoWipe.h"
#include "src32/wnx/shell/transport/WipeStreamRange.h"

namespace {

const long kOpen = 0x7FFFFFFF;

// Wipes one range from the track's streams that were not recorded in this
// pass, each through its copy in the snapshot; true when one changed.
bool wipeTrack(CDuperSwapper* snapshot, CTrack* track, const CWipeRecRange& range, CStreamPtrList& recorded)
{
    bool changed = false;
    // The live list: copying into the snapshot changes only the shadow.
    std::vector<CStream*> streams;
    for (int i = 0; i < track->GetStreams()->GetCount(); ++i)
        streams.push_back(track->GetStreams()->GetAt(i));
    for (CStream* live : streams)
    {
        // What the pass itself recorded can lie in the same range and must survive the wipe.
        if (recorded.Find(live, nullptr))
            continue;
        CStream* shadow = nullptr;
        if (!snapshot->DupeStreamWithLinks(live, &shadow) || !shadow)
            continue;
        if (WipeStreamRange(shadow, range.from, range.thru))
            changed = true;
        if (shadow->GetLength() == 0)
        {
            // A copy left empty is dropped; the snapshot lets go of it first, so that it is not
            // left with a pointer to a destroyed stream.
            snapshot->ForgetShadowStream(shadow);
            CStream::Destroy(shadow);
        }
    }
    return changed;
}

} // namespace

CWipeRecRangePtrArray& WipeRanges()
{
    static CWipeRecRangePtrArray ranges;
    return ranges;
}

bool OpenWipeRange(int track, long from)
{
    CWipeRecRange* range = new (std::nothrow) CWipeRecRange{track, from, kOpen};
    if (!range)
        return false;
    if (!WipeRanges().InsertAt(-1, range))
    {
        // The array did not take the range, so nothing else would free it.
        delete range;
        return false;
    }
    return true;
}

void CloseLastWipeRange(long thru)
{
    const int count = WipeRanges().GetCount();
    if (count > 0)
        WipeRanges().GetAt(count - 1)->thru = thru;
}

void ClearWipeRanges()
{
    for (int i = 0; i < WipeRanges().GetCount(); ++i)
        delete WipeRanges().GetAt(i);
    WipeRanges().RemoveAll();
}

void WipeRecordedRanges(CStreamPtrList& recorded)
{
    CDuperSwapper* snapshot = CurrentSeq ? CreateDuperSwapper(CurrentSeq) : nullptr;
    if (!snapshot)
    {
        ClearWipeRanges();
        return;
    }
    CUndoWipe* action = new (std::nothrow) CUndoWipe(snapshot);
    if (!action)
    {
        DeleteDuperSwapper(snapshot);
        ClearWipeRanges();
        return;
    }
    bool changed = false;
    for (int r = 0; r < WipeRanges().GetCount(); ++r)
    {
        const CWipeRecRange& range = *WipeRanges().GetAt(r);
        // The result is gathered with |= rather than ||, so the remaining tracks are still wiped
        // after the first change.
        for (int number : RecordDestinationTracks(CurrentSeq, range.track))
            if (CTrack* track = LookupTrack(number, CurrentSeq))
                changed |= wipeTrack(snapshot, track, range, recorded);
    }
    ClearWipeRanges();
    // With nothing changed, or no place in the history, deleting the action also frees the
    // snapshot, and the song never sees the wiped copies.
    if (changed && AddUndoAction(action))
        action->Commit();
    else
        delete action;
}
