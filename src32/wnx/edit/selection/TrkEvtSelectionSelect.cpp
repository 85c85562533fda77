// CTrkEvtSelection: selecting and deselecting events, streams and tracks,
// the whole-selection operations and the event filter's effect, with the
// range widened or shrunk to what is selected.
#include <climits>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/EvtSel.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "util/module/MulDiv32.h"

namespace
{
// Reads the tick through GetRefAt's out parameter, so index must name an event of the stream.
long tickOf(const CStream* s, int index)
{
    long t;
    s->GetRefAt(index, &t);
    return t;
}

long minOf(long a, long b)
{
    return a < b ? a : b;
}

long maxOf(long a, long b)
{
    return a > b ? a : b;
}

// The song's end as a selection's Thru: one past the end time, 0 for an
// empty song.
long songThru(const CSeq* song)
{
    // A null song counts as ending at 0. An end time of 7680 gives 7681, so the song's last tick
    // still lies inside From..Thru.
    const long end = song ? song->GetEndTime() : 0;
    return end ? end + 1 : 0;
}
} // namespace

// Marks one event and grows the range around it. An audio clip moves the sample range and has its
// ticks derived from that; any other event moves the tick range and has its samples derived.
int CTrkEvtSelection::SelectEvent(CStream* s, int index)
{
    // Must be read before the event is included, because afterwards the selection is no longer
    // empty. An empty selection's old range covers nothing selected, so it is replaced instead of
    // widened.
    const int wasEmpty = IsEmpty();
    CEvtSel* e = GetOrCreateEvtSel(s);
    if (!e || !e->GetRanges().Include(index, index + 1))
        return 0;
    // Once the last missing event is in, the range takes the span of the whole stream, which can
    // reach past the tick of its last event.
    if (e->CoversWholeStream())
    {
        widenRangeToStream(s, wasEmpty);
        return 1;
    }
    long start, end;
    if (s->GetRefAtSamples(index, &start, &end).GetType() == CEvent::Wave)
    {
        m_lFromSample = wasEmpty ? start : minOf(m_lFromSample, start);
        m_lThruSample = wasEmpty ? end : maxOf(m_lThruSample, end);
        SyncTicksFromSamples();
        return 1;
    }
    const long t = tickOf(s, index);
    // With 480..960 selected, an event at 1200 gives 480..1200. If nothing was selected, the same
    // event gives 1200..1200.
    m_lFrom = wasEmpty ? t : minOf(m_lFrom, t);
    m_lThru = wasEmpty ? t : maxOf(m_lThru, t);
    SyncSamplesFromTicks();
    return 1;
}

// Decides whether the range may need shrinking while the old marks are still there, then removes
// the mark and shrinks.
int CTrkEvtSelection::DeselectEvent(CStream* s, int index)
{
    CEvtSel* e = GetOrCreateEvtSel(s);
    if (!e)
        return 0;
    int shrink = 0;
    if (e->HasSelectedEvents())
    {
        // Deselecting inside a run of MIDI events leaves the range as it is.
        const CRangeSet& ranges = e->GetRanges();
        // Only an event at the outer edge of the marks can hold an end of the range, except that a
        // clip anywhere may do so by its length. With ranges 2..5 and 8..10, index 2 matches the
        // first from and index 9 the last to (9 + 1), while index 4 causes no shrink. A wholly
        // selected stream counts too, because its end time stops applying as soon as one event is
        // missing.
        shrink = s->GetRefAt(index, nullptr).GetType() == CEvent::Wave || index == ranges.GetAt(0)->from ||
                 index + 1 == ranges.GetAt(ranges.GetCount() - 1)->to || e->CoversWholeStream();
    }
    if (!e->GetRanges().Exclude(index, index + 1))
        return 0;
    // Runs after Exclude because it measures the marks that remain. If none remain in any entry,
    // it leaves the range where it was.
    if (shrink)
        ShrinkRangeToSelection();
    return 1;
}

int CTrkEvtSelection::SelectStream(CStream* s)
{
    // Taken before the stream is included, for the same reason as in SelectEvent: it tells whether
    // the old range is replaced or widened.
    const int wasEmpty = IsEmpty();
    CEvtSel* e = GetOrCreateEvtSel(s);
    if (!e || !e->GetRanges().Include(0, s->GetLength()))
        return 0;
    widenRangeToStream(s, wasEmpty);
    return 1;
}

int CTrkEvtSelection::DeselectStream(CStream* s)
{
    // Looks the entry up without making one; a stream that has no entry is already deselected,
    // which counts as success.
    CEvtSel* e = GetEvtSel(s);
    if (!e)
        return 1;
    // A stream that lies wholly outside From..Thru cannot hold either end of it, so the walk over
    // all entries is spared. Touching at a single tick counts as overlap.
    const int overlapped = s->GetStartTime() <= m_lThru && s->GetEndTime() >= m_lFrom;
    e->Clear();
    if (overlapped)
        ShrinkRangeToSelection();
    return 1;
}

// Takes the range over the stream's full extent, or joins the two when replace is 0. Without audio
// events the stream's tick span is enough; with them the samples are measured and the ticks
// follow.
void CTrkEvtSelection::widenRangeToStream(CStream* s, int replace)
{
    if (s->GetAudEventCount() <= 0)
    {
        const long start = s->GetStartTime();
        const long end = s->GetEndTime();
        m_lFrom = replace ? start : minOf(m_lFrom, start);
        m_lThru = replace ? end : maxOf(m_lThru, end);
        SyncSamplesFromTicks();
        return;
    }
    long lo = LONG_MAX, hi = LONG_MIN;
    // Every event has to be looked at, since clips are not ordered by their ends: clips at 0..5000
    // and 1000..3000 end at 5000, which is not the end of the last one.
    for (int i = 0; i < s->GetLength(); ++i)
    {
        long start, end;
        s->GetRefAtSamples(i, &start, &end);
        lo = minOf(lo, start);
        hi = maxOf(hi, end);
    }
    m_lFromSample = replace ? lo : minOf(m_lFromSample, lo);
    m_lThruSample = replace ? hi : maxOf(m_lThruSample, hi);
    SyncTicksFromSamples();
}

// Measures all selected events in samples, so that notes and clips can be compared, cuts the range
// down to that extent and derives the ticks. It then drops whole tracks that have no selected
// events left.
int CTrkEvtSelection::ShrinkRangeToSelection()
{
    if (GetUseEventFilter())
        return 0;
    long lo = LONG_MAX, hi = LONG_MIN;
    int none = 1;
    CSet<int> tracksWithEvents;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        if (!e->HasSelectedEvents())
            continue;
        none = 0;
        tracksWithEvents.Include(trackOf(s));
        const CRangeSet& ranges = e->GetRanges();
        if (s->GetAudEventCount() <= 0)
        {
            // The ranges are in index order and half open, so the outer events are the first from
            // and the last to - 1. Ranges 2..5 and 8..10 give events 2 and 9.
            const long a = tickOf(s, static_cast<int>(ranges.GetAt(0)->from));
            const long b = e->CoversWholeStream() ? s->GetEndTime()
                                                   : tickOf(s, static_cast<int>(ranges.GetAt(ranges.GetCount() - 1)->to - 1));
            lo = minOf(lo, tick2Sample(a));
            // The range ends after the last selected tick (ThruSample is the
            // first sample after the range), so that tick stays in From..Thru.
            hi = maxOf(hi, tick2Sample(b + 1));
            continue;
        }
        // In a stream with audio events, each selected event is measured by its own kind: clips by
        // their sample extent, others by their tick.
        for (int r = 0; r < ranges.GetCount(); ++r)
            for (long k = ranges.GetAt(r)->from; k < ranges.GetAt(r)->to; ++k)
            {
                long start, end;
                if (s->GetRefAtSamples(static_cast<int>(k), &start, &end).GetType() == CEvent::Wave)
                {
                    lo = minOf(lo, start);
                    hi = maxOf(hi, end);
                }
                else
                {
                    const long t = tickOf(s, static_cast<int>(k));
                    lo = minOf(lo, tick2Sample(t));
                    hi = maxOf(hi, tick2Sample(t + 1));
                }
            }
    }
    // Leaves before lo and hi are used, as they still hold their starting extremes. The range and
    // the whole-track set stay untouched.
    if (none)
        return 1;
    // Only ever shrinks.
    m_lFromSample = maxOf(m_lFromSample, lo);
    // The result is the overlap of the old range and the extent found: a range of 0..48000 with
    // events over 10000..60000 becomes 10000..48000.
    m_lThruSample = minOf(m_lThruSample, hi);
    SyncTicksFromSamples();
    // A whole track that lost all its selected events is no longer whole;
    // tracks the song no longer has, or that have no streams, stay.
    CIntToTrackPtrDict* tracks = m_pSeq ? m_pSeq->GetTracks() : nullptr;
    // Runs backwards so that removing a number does not shift the ones still to be visited.
    for (int i = m_wholeTracks.GetCount() - 1; i >= 0; --i)
    {
        const int number = m_wholeTracks.GetAt(i);
        CTrack* track = nullptr;
        if (!tracksWithEvents.Contains(number) && tracks && tracks->Lookup(number, &track) && track &&
            track->GetStreams()->GetCount() > 0)
            m_wholeTracks.Remove(number);
    }
    return 0;
}

// The counterpart of ShrinkRangeToSelection for a single entry. The entry need not belong to this
// selection yet: SyncWithMirror passes one that it is about to move here.
int CTrkEvtSelection::WidenRangeToEvtSel(CEvtSel* e)
{
    if (!e || !e->HasSelectedEvents())
        return 0;
    CStream* s = e->GetStream();
    const long oldFrom = m_lFrom, oldThru = m_lThru;
    const long oldFromSample = m_lFromSample, oldThruSample = m_lThruSample;
    // With nothing selected here, the old range must not count. The inverted extremes make the
    // first event found set both ends.
    if (IsEmpty())
    {
        m_lFrom = m_lFromSample = LONG_MAX;
        m_lThru = m_lThruSample = LONG_MIN;
    }
    const CRangeSet& ranges = e->GetRanges();
    if (s->GetAudEventCount() <= 0)
    {
        const long last = e->CoversWholeStream()
                              ? s->GetEndTime()
                              : tickOf(s, static_cast<int>(ranges.GetAt(ranges.GetCount() - 1)->to - 1));
        m_lThru = maxOf(m_lThru, last);
        m_lFrom = minOf(m_lFrom, tickOf(s, static_cast<int>(ranges.GetAt(0)->from)));
        SyncSamplesFromTicks();
        // Compares the unit that was set directly; the other one is only derived from it.
        return m_lFrom != oldFrom || m_lThru != oldThru;
    }
    for (int r = 0; r < ranges.GetCount(); ++r)
        for (long k = ranges.GetAt(r)->from; k < ranges.GetAt(r)->to; ++k)
        {
            long start, end;
            if (s->GetRefAtSamples(static_cast<int>(k), &start, &end).GetType() == CEvent::Wave)
            {
                // A clip that overlaps the range leaves it alone, so a part
                // of a clip stays selected as it was.
                if (m_lThruSample < start)
                    m_lThruSample = end;
                // With a range of 1000..2000, a clip at 3000..4000 gives 1000..4000, whereas one
                // at 1500..4000 changes nothing.
                if (m_lFromSample > end)
                    m_lFromSample = start;
            }
            else
            {
                const long t = tickOf(s, static_cast<int>(k));
                m_lFromSample = minOf(m_lFromSample, tick2Sample(t));
                m_lThruSample = maxOf(m_lThruSample, tick2Sample(t + 1));
            }
        }
    SyncTicksFromSamples();
    return m_lFromSample != oldFromSample || m_lThruSample != oldThruSample;
}

// Marks every event of every entry by index and sets the range to the whole song. Marks already
// present are kept and simply absorbed.
void CTrkEvtSelection::SelectAll()
{
    // Has to come first, since the loop below reaches only streams that have an entry.
    CreateEntriesForScope();
    CSet<int> tracksWithEntries;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        e->GetRanges().Include(0, s->GetLength());
        tracksWithEntries.Include(trackOf(s));
    }
    // Tracks without streams and tracks outside the scope are selected as
    // whole tracks.
    CIntToTrackPtrDict* tracks = m_pSeq ? m_pSeq->GetTracks() : nullptr;
    for (int i = 0; tracks && i < tracks->GetCount(); ++i)
    {
        int number;
        tracks->GetAt(i, &number, nullptr);
        if (!tracksWithEntries.Contains(number))
            m_wholeTracks.Include(number);
    }
    m_lFrom = 0;
    m_lThru = songThru(m_pSeq);
    SyncSamplesFromTicks();
}

// Empties the entries but keeps them, so the selection goes on following their streams.
void CTrkEvtSelection::SelectNone()
{
    for (int i = 0; i < m_entries.GetCount(); ++i)
        m_entries.GetAt(i)->Clear();
    m_wholeTracks.RemoveAll();
    // The range collapses to the current time. From equal to Thru is what SelectTrack takes as
    // having no range yet.
    m_lFrom = m_lThru = m_pSeq ? m_pSeq->GetNow() : 0;
    SyncSamplesFromTicks();
}

// Works track by track: if one stream of a track has selected events, its other streams are
// reselected over the range as well. Tracks that are not selected are left alone.
void CTrkEvtSelection::reselectSelectedTracks(long from, long thru, int bySamples)
{
    CreateEntriesForScope();
    CSet<int> selected;
    // The tracks are collected before any entry changes. Otherwise a stream that loses its events
    // to the new range could make its track look unselected before its other streams are reached.
    collectSelectedTracks(selected);
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        if (!selected.Contains(trackOf(s)))
            continue;
        if (bySamples)
            e->SelectSampleRange(from, thru);
        else
            e->SelectTickRange(from, thru);
    }
}

void CTrkEvtSelection::SetTickRange(long from, long thru)
{
    reselectSelectedTracks(from, thru, 0);
    // Saved because converting ticks to samples loses precision. If a tick spans 50 samples,
    // sample 1010 lies in tick 20, which converts back to 1000; an end whose tick is unchanged
    // gets its 1010 back.
    const long oldFrom = m_lFrom, oldThru = m_lThru;
    const long oldFromSample = m_lFromSample, oldThruSample = m_lThruSample;
    m_lFrom = from;
    m_lThru = thru;
    SyncSamplesFromTicks();
    // An end that did not move keeps its exact sample.
    if (from == oldFrom)
        m_lFromSample = oldFromSample;
    if (thru == oldThru)
        m_lThruSample = oldThruSample;
}

void CTrkEvtSelection::SetSampleRange(long fromSample, long thruSample)
{
    // Selects by samples as well, so that the marks match the exact bounds and not the ticks
    // derived from them below.
    reselectSelectedTracks(fromSample, thruSample, 1);
    m_lFromSample = fromSample;
    m_lThruSample = thruSample;
    SyncTicksFromSamples();
}

// Selects the track's events within the current range and makes the track whole, or clears them
// all. The track must be in the scope and in the song. Deselecting leaves the range as it is.
int CTrkEvtSelection::SelectTrack(int track, int select)
{
    CTrack* t = nullptr;
    CIntToTrackPtrDict* tracks = m_pSeq ? m_pSeq->GetTracks() : nullptr;
    if (!m_scope.Contains(track) || !tracks || !tracks->Lookup(track, &t) || !t)
        return 0;
    // Taken out first in both cases. A selection that fails partway therefore leaves the track not
    // whole; it is put back only when all its streams are done.
    m_wholeTracks.Remove(track);
    if (select && m_lFrom == m_lThru)
    {
        // No range yet: the whole song.
        m_lFrom = 0;
        m_lThru = songThru(m_pSeq);
        SyncSamplesFromTicks();
    }
    const CStreamPtrArray* streams = t->GetStreams();
    for (int i = 0; i < streams->GetCount(); ++i)
    {
        CEvtSel* e = GetOrCreateEvtSel(streams->GetAt(i));
        if (!e)
            return 0;
        // Events by their ticks, clips by their samples: a range whose end
        // lies past the sample clock's reach (its sample saturated) still
        // takes every note in it.
        if (select)
            e->SelectRange(m_lFrom, m_lThru, m_lFromSample, m_lThruSample);
        else
            e->Clear();
    }
    // Reached for a track without streams too, so such a track can still be selected as a whole.
    if (select && !m_wholeTracks.Include(track))
        return 0;
    return 1;
}

int CTrkEvtSelection::AddTrackToScope(int track)
{
    if (track != -1)
        return m_scope.Include(track);
    CIntToTrackPtrDict* tracks = m_pSeq ? m_pSeq->GetTracks() : nullptr;
    // Stops at the first number that cannot be added; those added before it stay in the scope.
    for (int i = 0; tracks && i < tracks->GetCount(); ++i)
    {
        int number;
        tracks->GetAt(i, &number, nullptr);
        if (!m_scope.Include(number))
            return 0;
    }
    return 1;
}

// Clears the old selection before anything can fail, so after a 0 the tracks done so far are
// selected and the old selection is gone. The range is not touched here.
int CTrkEvtSelection::selectWholeTracks(const CSet<int>& numbers)
{
    m_wholeTracks.RemoveAll();
    for (int i = 0; i < m_entries.GetCount(); ++i)
        m_entries.GetAt(i)->Clear();
    CIntToTrackPtrDict* tracks = m_pSeq ? m_pSeq->GetTracks() : nullptr;
    for (int i = 0; i < numbers.GetCount(); ++i)
    {
        const int number = numbers.GetAt(i);
        CTrack* t = nullptr;
        if (!tracks || !tracks->Lookup(number, &t) || !t)
            return 0;
        const CStreamPtrArray* streams = t->GetStreams();
        for (int k = 0; k < streams->GetCount(); ++k)
        {
            CStream* s = streams->GetAt(k);
            CEvtSel* e = GetOrCreateEvtSel(s);
            if (!e || !e->GetRanges().Include(0, s->GetLength()))
                return 0;
        }
        // The track joins the set only after all its streams are marked.
        if (!m_wholeTracks.Include(number))
            return 0;
    }
    return 1;
}

void CTrkEvtSelection::RescaleTimebase(int oldTicksPerQuarter, int newTicksPerQuarter)
{
    // The old resolution is the divisor below, so zero must not get through.
    if (oldTicksPerQuarter <= 0)
        return;
    // Going from 480 to 960 ticks per quarter, tick 1200 becomes 2400. The samples are derived
    // again from the scaled ticks.
    m_lFrom = MulDiv32(m_lFrom, newTicksPerQuarter, oldTicksPerQuarter);
    m_lThru = MulDiv32(m_lThru, newTicksPerQuarter, oldTicksPerQuarter);
    SyncSamplesFromTicks();
}

// Replaces the marks on the selected tracks by the filter's verdict: matching events are added and
// the others removed. Whole tracks alone do not start it, as at least one event must be selected.
void CTrkEvtSelection::ApplyEventFilter()
{
    if (IsEmpty())
        return;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        if (!IsTrackSelected(trackOf(s), 0))
            continue;
        // Every event of the stream, not only those within From..Thru.
        for (int k = 0; k < s->GetLength(); ++k)
        {
            // Asks filter 0 directly, whatever the use-event-filter flag says. With no test
            // installed every event matches, so the streams end up wholly selected.
            const int match = matchesFilter(s, k);
            if (match && !e->Contains(k))
                e->GetRanges().Include(k, k + 1);
            else if (!match && e->Contains(k))
                e->GetRanges().Exclude(k, k + 1);
        }
    }
}

// Takes the first selected stream in dictionary order and selects the clips linked to it. Links of
// other selected streams are not followed.
void CTrkEvtSelection::SelectLinkedClips()
{
    CStream* first = nullptr;
    for (int i = 0; i < m_entries.GetCount() && !first; ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        if (countsAsSelected(s, e))
            first = s;
    }
    if (!first || !first->IsLinked())
        return;
    // SelectStream may add entries; the sibling set stays as it is.
    const CStreamPtrSet& siblings = first->GetSiblings();
    for (int i = 0; i < siblings.GetCount(); ++i)
    {
        CStream* sibling = siblings.GetAt(i);
        // Siblings can lie in another song, such as a snapshot's shadow song, and those are passed
        // over. So are siblings that already count as selected, which keeps a partly selected clip
        // as it is.
        if (sibling != first && sibling->GetParentSeq() == m_pSeq && !countsAsSelected(sibling, GetEvtSel(sibling)))
            SelectStream(sibling);
    }
}
