// CTrkEvtSelection: the walks through which commands visit the selected
// tracks, streams and events. The song may change under a walk (a visitor
// removes or inserts events, or changes the selection): the walks re-read
// what they need after each visit.
#include <cstdint>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/EvtSel.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

int CTrkEvtSelection::ForEachTrack(IForEachTrack* v)
{
    // A copy: visitors may change the selection.
    CSet<int> tracks;
    collectSelectedTracks(tracks);
    CIntToTrackPtrDict* songTracks = m_pSeq ? m_pSeq->GetTracks() : nullptr;
    for (int i = tracks.GetCount() - 1; i >= 0; --i)
    {
        CTrack* track = nullptr;
        if (!songTracks || !songTracks->Lookup(tracks.GetAt(i), &track) || !track)
            return 0;
        if (v->Visit(this, track) == VisitStop)
            return 0;
    }
    return 1;
}

int CTrkEvtSelection::ForEachStream(IForEachStream* v, int allLinked)
{
    CSet<uint32_t> seenStores;
    int n = m_entries.GetCount();
    for (int i = 0; i < n;)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        // An empty clip is visited; a clip with events only when some are
        // selected.
        if (s->GetLength() > 0 && !e->HasSelectedEvents())
        {
            ++i;
            continue;
        }
        // Linked clips share their events: visit them once.
        if (!allLinked && !seenStores.Add(s->GetEventsUID()))
        {
            ++i;
            continue;
        }
        switch (v->Visit(this, s))
        {
        case VisitRemoved:
        case VisitStreamChanged:
            // The visitor removed the entry: the same index holds the next.
            --n;
            break;
        case VisitStop:
            return 0;
        default:
            ++i;
        }
    }
    return 1;
}

int CTrkEvtSelection::ForEachEvent(IForEachEvent* v, int allLinked)
{
    CSet<uint32_t> seenStores;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        if (!allLinked && !seenStores.Add(s->GetEventsUID()))
            continue;
        int changed = 0;
        const int result = (allLinked || !s->IsLinked()) ? walkRanges(v, s, e, &changed) : walkLinked(v, s, &changed);
        const int after = v->AfterStream(this, s);
        if (after == VisitRemoved)
            changed = 1;
        // Visitors that removed or moved events leave the order to the walk.
        if (changed)
            s->TemporalSort();
        if (!result || after == VisitStop)
            return 0;
    }
    return 1;
}

int CTrkEvtSelection::walkRanges(IForEachEvent* v, CStream* s, CEvtSel* e, int* changed)
{
    const CRangeSet& ranges = e->GetRanges();
    if (ranges.GetCount() == 0)
        return 1;
    const long end = ranges.GetAt(ranges.GetCount() - 1)->to;
    long l = ranges.GetAt(0)->from;
    for (int r = 0;;)
    {
        // Re-read the range: the ranges follow what the visitor did.
        const Range* range = ranges.GetAt(r);
        if (!range)
            return 1;
        if (l < range->from)
            l = range->from;
        if (l >= range->to)
        {
            ++r;
            continue;
        }
        if (l >= end)
            return 1;
        if (!passesFilter(s, static_cast<int>(l)))
        {
            ++l;
            continue;
        }
        switch (v->Visit(this, s, static_cast<int>(l)))
        {
        case VisitRemoved:
            *changed = 1;
            break;
        case VisitStreamChanged:
            *changed = 1;
            ++l;
            break;
        case VisitStop:
            return 0;
        case VisitSkipStream:
            return 1;
        default:
            ++l;
        }
    }
}

int CTrkEvtSelection::walkLinked(IForEachEvent* v, CStream* s, int* changed)
{
    // Each shared event once, through the first clip of this song in which
    // it is selected; its edit applies to every clip.
    const CStreamPtrSet& siblings = s->GetSiblings();
    int n = s->GetLength();
    for (int d = 0; d < n;)
    {
        CStream* through = nullptr;
        if (passesFilter(s, d))
            for (int k = 0; k < siblings.GetCount() && !through; ++k)
            {
                CStream* sibling = siblings.GetAt(k);
                if (sibling->GetParentSeq() == m_pSeq && IsEventSelected(sibling, d, 0, nullptr, nullptr))
                    through = sibling;
            }
        if (!through)
        {
            ++d;
            continue;
        }
        switch (v->Visit(this, through, d))
        {
        case VisitRemoved:
            *changed = 1;
            --n;
            break;
        case VisitStreamChanged:
            *changed = 1;
            ++d;
            break;
        case VisitStop:
            return 0;
        case VisitSkipStream:
            return 1;
        default:
            ++d;
        }
    }
    return 1;
}
