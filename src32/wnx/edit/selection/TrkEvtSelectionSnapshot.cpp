// The selection's side of the snapshot protocol: its clone on a shadow song,
// the command's mirror, and the bookkeeping at each swap that keeps every
// view's selection on the same events while streams exchange contents or
// move between the live and the shadow song.
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

#include <utility>

#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/selection/EvtSel.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"

namespace {

// Adds to what the target already holds; the callers pass the empty sets of a selection just made.
void CopyNumbers(const CSet<int>& from, CSet<int>& to)
{
    for (int i = 0; i < from.GetCount(); ++i)
        to.Add(from.GetAt(i));
}

// The stream's span meets From..Thru.
bool SpanMeets(CStream* stream, long from, long thru)
{
    // Both ends count: a stream over 0..480 meets a range of 480..960.
    return stream->GetStartTime() <= thru && stream->GetEndTime() >= from;
}

} // namespace

// Copies the range, both track sets and the entries into a selection on pSeq. An entry that cannot
// be copied is left out, but a stream that refuses the clone as listener makes the whole call
// fail.
CSelection* CTrkEvtSelection::Clone(CSeq* pSeq)
{
    CTrkEvtSelection* clone = new CTrkEvtSelection(pSeq, static_cast<CTrack*>(nullptr));
    CopyNumbers(m_wholeTracks, clone->m_wholeTracks);
    CopyNumbers(m_scope, clone->m_scope);
    clone->m_lFrom = m_lFrom;
    clone->m_lThru = m_lThru;
    clone->m_lFromSample = m_lFromSample;
    clone->m_lThruSample = m_lThruSample;
    clone->m_bDirty = m_bDirty;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* stream = nullptr;
        CEvtSel* entry = nullptr;
        m_entries.GetAt(i, &stream, &entry);
        CEvtSel* copy = entry->Clone(pSeq);
        if (!copy)
            continue;
        // The dictionary did not take the copy, so it is still owned here.
        if (!clone->m_entries.Add(stream, copy))
        {
            delete copy;
            continue;
        }
        // The clone names the live stream until the snapshot copies it.
        if (!stream->Advise(clone))
        {
            delete clone;
            return nullptr;
        }
    }
    return clone;
}

// Builds a shadow song holding the whole tracks and the streams with selected events, and a mirror
// selection over those copies. The out parameters are written only on success.
int CTrkEvtSelection::MakeSnapshot(CDuperSwapper** ppSwapper, CSelection** ppMirror)
{
    CDuperSwapper* snapshot = CreateDuperSwapper(m_pSeq);
    if (!snapshot)
        return 0;
    CTrkEvtSelection* mirror = new CTrkEvtSelection(snapshot->GetShadowSeq(), static_cast<CTrack*>(nullptr));
    CopyNumbers(m_scope, mirror->m_scope);
    CopyNumbers(m_wholeTracks, mirror->m_wholeTracks);

    // Once a step fails, the flag skips all later ones, so every failure ends in the single
    // cleanup below.
    bool ok = true;
    for (int i = 0; ok && i < m_wholeTracks.GetCount(); ++i)
        ok = snapshot->DupeTrack(m_wholeTracks.GetAt(i), nullptr);
    for (int i = 0; ok && i < m_entries.GetCount(); ++i)
    {
        CStream* stream = nullptr;
        CEvtSel* entry = nullptr;
        m_entries.GetAt(i, &stream, &entry);
        if (!entry->HasSelectedEvents())
            continue;
        CStream* copy = nullptr;
        // The mirror's entry is keyed by the copied stream and starts with the same index ranges,
        // so both selections name the same events, each in its own song.
        ok = snapshot->DupeStreamWithLinks(stream, &copy) && copy &&
             mirror->AddEvtSel(copy, &entry->GetRanges()) != nullptr;
    }
    if (ok)
    {
        mirror->m_lFrom = m_lFrom;
        mirror->m_lThru = m_lThru;
        mirror->m_lFromSample = m_lFromSample;
        mirror->m_lThruSample = m_lThruSample;
        // Every snapshot carries all three maps.
        ok = snapshot->DupeMeterMap() && snapshot->DupeTempoMap() && snapshot->DupeMarkerMap();
    }
    if (!ok)
    {
        // The mirror's entries refer to the snapshot's streams, so the mirror goes before the
        // snapshot.
        delete mirror;
        DeleteDuperSwapper(snapshot);
        return 0;
    }
    *ppSwapper = snapshot;
    *ppMirror = mirror;
    return 1;
}

// Moves the entry to the new stream with its marks. If pOld had no entry, one is made, so pNew is
// followed in either case.
void CTrkEvtSelection::StreamReplaced(CStream* pOld, CStream* pNew)
{
    CEvtSel* entry = GetOrCreateEvtSel(pOld);
    if (!entry)
        return;
    // The listening moves along with the key, since OnStreamDestroy drops the entry of the stream
    // that reports its end. From here on, the end of pOld no longer concerns this selection.
    pOld->Unadvise(this);
    pNew->Advise(this);
    entry->ReplaceStream(pOld, pNew);
    m_entries.Remove(pOld);
    m_entries.Add(pNew, entry);
}

// Called for each stream swapped, with pOther when two streams traded contents and without it when
// one stream changed songs. Ranges are widened at once, while shrinking is only noted in m_bDirty
// for RecomputeIfDirty, so one shrink can serve many swaps.
void CTrkEvtSelection::SyncWithMirror(CSelection* pMirror, CStream* pStream, CStream* pOther, int recompute)
{
    CTrkEvtSelection* mirror = dynamic_cast<CTrkEvtSelection*>(pMirror);
    if (!mirror)
        return;
    if (pOther)
    {
        // The two streams have exchanged their contents: so do the marks.
        CEvtSel* mine = GetEvtSel(pStream);
        CEvtSel* theirs = mirror->GetEvtSel(pOther);
        // The pair may come either way round, so the opposite assignment is tried before giving
        // up.
        if (!mine || !theirs)
        {
            mine = GetEvtSel(pOther);
            theirs = mirror->GetEvtSel(pStream);
        }
        if (!mine || !theirs)
            return;
        mine->SwapRangesWith(theirs, pStream, pOther);
        if (recompute)
        {
            if (WidenRangeToEvtSel(mine))
                m_bDirty = 1;
            if (mirror->WidenRangeToEvtSel(theirs))
                mirror->m_bDirty = 1;
        }
        return;
    }
    // The stream moved between the songs: its entry moves to the selection
    // of the song it now lies in.
    CTrkEvtSelection* from = this;
    CTrkEvtSelection* to = mirror;
    // The selection that still has the entry shows the direction of the move. If neither has one,
    // there is nothing to carry over.
    CEvtSel* entry = GetEvtSel(pStream);
    if (!entry)
    {
        std::swap(from, to);
        entry = mirror->GetEvtSel(pStream);
        if (!entry)
            return;
    }
    // SelectTrack refuses tracks outside the scope, so the receiving selection must cover the
    // stream's track.
    to->AddTrackToScope(trackOf(pStream));
    if (recompute)
    {
        // The range left behind can have rested on this stream only if the two meet; otherwise it
        // needs no shrinking.
        if (SpanMeets(pStream, from->m_lFrom, from->m_lThru))
            from->m_bDirty = 1;
        // Done before the entry is added: if the receiving selection is still empty, its old range
        // is replaced instead of widened.
        if (to->WidenRangeToEvtSel(entry))
            to->m_bDirty = 1;
    }
    // The marks are copied before the old entry that holds them is removed.
    to->AddEvtSel(pStream, &entry->GetRanges());
    from->RemoveStreamEntry(pStream);
}

// Exchanges both units as they stand, so no conversion can shift an exact sample. Marks, track
// sets and dirty flags stay where they are.
void CTrkEvtSelection::SwapRangeWith(CSelection* pOther)
{
    CTrkEvtSelection* other = dynamic_cast<CTrkEvtSelection*>(pOther);
    if (!other)
        return;
    std::swap(m_lFrom, other->m_lFrom);
    std::swap(m_lThru, other->m_lThru);
    std::swap(m_lFromSample, other->m_lFromSample);
    std::swap(m_lThruSample, other->m_lThruSample);
}

// Does the shrinking that SyncWithMirror put off, then clears the flag so that further calls cost
// nothing until another swap sets it.
void CTrkEvtSelection::RecomputeIfDirty()
{
    if (!m_bDirty)
        return;
    ShrinkRangeToSelection();
    m_bDirty = 0;
}
