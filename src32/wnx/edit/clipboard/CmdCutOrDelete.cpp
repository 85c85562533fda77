/*
 * Removes the selected part of a song for Cut and Delete, where Cut copies each piece through the
 * clipboard writer before it goes. Prepare has the snapshot duplicate the chosen maps and the
 * clips that closing the gap may move. DoIt then walks the mirror selection through events,
 * tracks, clips and maps, and closes the gap last. Removals within a clip are gathered in
 * m_pending and made together when its walk ends, except for split audio, which goes at once.
 * m_splitHappened tells the clip visitor and closeHole that clips may be out of time order.
 */
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"

#include <exception>
#include <new>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/clipboard/ClipboardDialogs.h"
#include "src32/wnx/edit/selection/EvtSel.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"

void CCmdCutOrDelete::takeChoices()
{
    const CutChoices choices = GetCutChoices();
    m_events = choices.events;
    m_tempos = choices.tempos;
    m_meters = choices.meters;
    m_markers = choices.markers;
    m_deleteHole = choices.deleteHole;
    m_splitAudio = choices.splitAudio;
    m_alignToMeasures = choices.alignToMeasures;
}

bool CCmdCutOrDelete::Prompt(CSelection* selection)
{
    if (!selection || !RunCutDialog(selection))
        return false;
    takeChoices();
    // With nothing chosen, neither the song nor the clipboard is touched.
    if (!m_events && !m_tempos && !m_meters && !m_markers)
        return false;
    return Execute(selection);
}

ScriptValue CCmdCutOrDelete::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    FillCutChoicesFromScript(args);
    takeChoices();
    Execute(selection);
    return QslEmptyValue();
}

// Takes the start of the measure in which tick plus half a measure falls. With measures of 1920
// ticks, 900 becomes 1860 and gives 0, while 1000 becomes 1960 and gives 1920. A tick exactly
// halfway goes to the later measure.
long CCmdCutOrDelete::nearestMeasureStart(CSeq* song, long tick)
{
    const CMeterMap* meters = song->GetMeterMap();
    return meters->Mbt2Tick(meters->Tick2Meas(tick + meters->GetTicksPerMeasure(tick) / 2), 1, 0);
}

bool CCmdCutOrDelete::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    if (m_writer.m_recordWholeClips)
        snapshot->SetNotifyViews(0);
    // DoIt and closeHole edit a map only if its kind is chosen, which is the same test as here.
    // The two must stay in step, or a map would be edited without a duplicate.
    if ((m_meters && !snapshot->DupeMeterMap()) || (m_tempos && !snapshot->DupeTempoMap()) ||
        (m_markers && !snapshot->DupeMarkerMap()))
        return false;
    m_writer.SetRange(selection->GetFrom(), selection->GetThru(), selection->GetFromSample(),
                      selection->GetThruSample());
    if (!m_deleteHole)
        return true;

    // The clips that the hole will shift: every clip of a selected track
    // that ends at or after the hole's start.
    CSeq* song = selection->GetSeq();
    // This must agree with the start that closeHole works out, since that function moves only
    // clips the snapshot holds. A later start here would leave some of them behind.
    const long f = m_alignToMeasures ? nearestMeasureStart(song, m_writer.m_from) : m_writer.m_from;
    for (int number = 0; number <= 255; ++number)
    {
        if (!selection->IsTrackSelected(number))
            continue;
        CTrack* track = nullptr;
        // A selected number without a track fails the whole preparation.
        if (!song->GetTracks()->Lookup(number, &track) || !track)
            return false;
        CStreamPtrArray* clips = track->GetStreams();
        for (int i = 0; i < clips->GetCount(); ++i)
            if (clips->GetAt(i)->GetEndTime() >= f && !snapshot->DupeStreamWithLinks(clips->GetAt(i), nullptr))
                return false;
    }
    return true;
}

bool CCmdCutOrDelete::DoIt(CSelection* mirror)
{
    CSeq* song = mirror->GetSeq();
    m_writer.m_copiedAnything = false;
    m_writer.m_lastSource = m_writer.m_target = nullptr;
    m_splitHappened = false;
    if (m_meters)
        m_writer.NoteMeasureOfFrom(song);

    bool ok = true;
    if (m_cut)
    {
        // Comes before any removal, so if the clipboard song cannot be made, Cut stops with the
        // song unchanged.
        if (!m_writer.Begin(song))
            return false;
        // Tempos are copied now but removed only after the events, because the sample positions of
        // audio are worked out through the song's tempo map.
        m_walk = WalkTempoCopy;
        ok = mirror->ForEachTempo(this) != 0;
    }
    if (ok && m_events)
    {
        m_writer.EndClip();
        ok = mirror->ForEachEvent(this, 1) != 0;
        // The walk has had each stream's put-off removals made; none is
        // left unless a walk skipped its end.
        removePending();
        m_writer.EndClip();
        ok = ok && (!m_cut || mirror->ForEachTrack(this) != 0);
        // Clips are visited after their events, when it is known which of them have been emptied.
        // By then Cut has also copied the wholly selected ones, which this walk destroys.
        ok = ok && mirror->ForEachStream(this, 1) != 0;
    }
    if (ok && m_tempos)
    {
        m_walk = WalkTempoRemove;
        ok = mirror->ForEachTempo(this) != 0;
        // CopyTempo sets this only when it is called, so it is set here as well for a range that
        // holds no tempo change.
        if (m_cut)
            ClipboardSong.hasTempoChanges = true;
    }
    if (ok && m_meters)
    {
        m_walk = WalkMeter;
        ok = mirror->ForEachMeter(this) != 0;
    }
    if (ok && m_markers)
    {
        m_walk = WalkMarker;
        ok = mirror->ForEachMarker(this) != 0;
    }
    // The walks above go by the range as selected, which would no longer fit once later material
    // had moved.
    if (ok && m_deleteHole)
        ok = closeHole(song);
    if (m_cut)
        m_writer.Finish(ok);
    return ok;
}

int CCmdCutOrDelete::visitMap(CSelection* sel, int index)
{
    CSeq* song = sel->GetSeq();
    switch (m_walk)
    {
    case WalkTempoCopy:
        return m_writer.CopyTempo(song, index, m_tempos) ? VisitNext : VisitStop;
    case WalkTempoRemove:
        // The song's first tempo always stays.
        if (index == 0)
            return VisitNext;
        return song->GetTempoMap()->RemoveAt(index) ? VisitRemoved : VisitStop;
    case WalkMeter:
        // The copy is made first because CopyMeter reads the entry by its index. Entry 0 is copied
        // like the others but then stays, so the song keeps its first meter.
        if (m_cut && !m_writer.CopyMeter(song, index))
            return VisitStop;
        if (index == 0)
            return VisitNext;
        return song->GetMeterMap()->RemoveAt(index) ? VisitRemoved : VisitStop;
    case WalkMarker:
        if (m_cut && !m_writer.CopyMarker(song, index))
            return VisitStop;
        return song->GetMarkerMap()->RemoveAt(index) ? VisitRemoved : VisitStop;
    }
    return VisitStop;
}

int CCmdCutOrDelete::Visit(CSelection*, CTrack* track)
{
    return m_writer.CopyTrack(track) ? VisitNext : VisitStop;
}

int CCmdCutOrDelete::Visit(CSelection* sel, CStream* stream)
{
    CTrkEvtSelection* mirror = static_cast<CTrkEvtSelection*>(sel);
    // A clip stays if it is not wholly selected and still has events. One that lost its last event
    // in the event walk is destroyed like a wholly selected one.
    if (!mirror->IsWholeStreamSelected(stream, 1) && stream->GetLength() > 0)
    {
        // Splitting adds parts at the end of a clip, out of time order. The flag covers the whole
        // run, so clips without a split may be sorted too.
        if (m_splitHappened)
            stream->TemporalSort();
        return VisitNext;
    }
    // Done before Destroy, while the pointer still names a living clip.
    ForgetShadowStream(stream);
    CStream::Destroy(stream);
    return VisitRemoved;
}

int CCmdCutOrDelete::Visit(CSelection* sel, CStream* stream, int index)
{
    CTrkEvtSelection* mirror = static_cast<CTrkEvtSelection*>(sel);
    if (stream != m_writer.m_lastSource)
    {
        m_writer.EndClip();
        m_writer.m_lastSource = stream;
        if (!TrackPassesFilter(m_writer.m_trackFilter, stream))
            return VisitSkipStream;
        if (mirror->IsWholeStreamSelected(stream, 1))
        {
            // The clipboard clip shares the events; the clip visitor then
            // destroys the song's clip, so the clipboard alone holds them.
            if (m_cut && !m_writer.CopyWholeClip(stream, true))
                return VisitStop;
            m_writer.m_copiedAnything = true;
            return VisitSkipStream;
        }
        const CEvtSel* marks = mirror->GetEvtSel(stream);
        // The count sizes both the clipboard clip and the list of removals; without marks it is 0
        // and nothing is reserved.
        const long selected = marks ? marks->SelectedCount() : 0;
        if (m_cut && !m_writer.StartPartialClip(stream, selected))
            return VisitStop;
        reservePending(selected);
    }

    int result = VisitRemoved;
    // Names the event that is to go, which after a split at the range's start is no longer the one
    // at index.
    int at = index;
    bool moveStart = false;
    bool split = false;
    // Only audio is placed by its samples: other events skip the tempo
    // map's conversions, which dominated a large cut.
    long start = 0, end = 0, time = 0;
    const CEvent::Type type = stream->GetRefAt(index, &time).GetType();
    if (type == CEvent::Wave)
        stream->GetRefAtSamples(index, &start, &end);
    // For audio from 1000 to 5000 and a range of 2000 to 4000, the first split leaves 1000 to 2000
    // at index and puts the rest at the end of the stream, where at follows it. The second split
    // cuts that rest at 4000, so at names just the middle part, which is copied for Cut and then
    // removed.
    if (type == CEvent::Wave && m_splitAudio)
    {
        // A refused split fails the whole command: going on would remove or
        // copy a part that was never made.
        const int before = SplitAudioEventAt(stream, at, m_writer.m_fromSample);
        if (before == AudioSplitRefused)
            return VisitStop;
        if (before == AudioSplitDone)
        {
            // The part before the range keeps its index and must stay in the song, so it loses its
            // mark.
            mirror->DeselectEvent(stream, at);
            result = VisitStreamChanged;
            at = stream->GetLength() - 1;
            m_splitHappened = split = true;
        }
        const int after = SplitAudioEventAt(stream, at, m_writer.m_thruSample);
        if (after == AudioSplitRefused)
            return VisitStop;
        if (after == AudioSplitDone)
        {
            // Holds only when the clip's first event began inside the range, since a split at the
            // range's start moves at to a later index. That event is about to go, so the clip's
            // start is afterwards set to the split point.
            moveStart = at == 0;
            m_splitHappened = split = true;
        }
        if (m_cut)
        {
            // Read again because at may now name a part made by the split, with a start of its
            // own.
            stream->GetRefAtSamples(at, &start, nullptr);
            CEvent event = stream->GetAt(at);
            m_writer.PlaceSample(event, start);
            if (!m_writer.AppendEvent(event))
                return VisitStop;
        }
    }
    else if (type == CEvent::Wave && m_cut)
    {
        // Audio that starts outside the range is neither copied nor cut.
        if (start < m_writer.m_fromSample || start > m_writer.m_thruSample)
            return VisitNext;
        CEvent event = stream->GetAt(at);
        m_writer.PlaceSample(event, start);
        if (!m_writer.AppendEvent(event))
            return VisitStop;
    }
    else if (m_cut)
    {
        CEvent event = stream->GetAt(at);
        m_writer.PlaceTick(event);
        if (!m_writer.AppendEvent(event))
            return VisitStop;
    }
    if (!split)
    {
        // Put off until the walk of this stream ends: the walk goes on to
        // the next index, and the removals are made together in AfterStream.
        // A walk stays in one event array (linked clips visited through
        // either share it), so the indexes keep their meaning.
        if (m_pendingStream && m_pendingStream->GetEventsUID() != stream->GetEventsUID())
            removePending();
        m_pendingStream = stream;
        try
        {
            m_pending.push_back(at);
        }
        catch (const std::bad_alloc&)
        {
            // A list that cannot grow fails the command in the same way as a refused split.
            return VisitStop;
        }
        return VisitNext;
    }
    // A split audio event goes at once: it lies at or after the walk's
    // index (a part split off is placed at the end of the stream), behind
    // every put-off index, which the removal leaves be.
    stream->RemoveAt(at);
    if (moveStart)
        stream->SetStartSample(m_writer.m_thruSample);
    // After a split at the range's start, the event at index is still there as the earlier part,
    // hence VisitStreamChanged. Otherwise the event at index is itself gone, hence VisitRemoved.
    return result;
}

int CCmdCutOrDelete::AfterStream(CSelection*, CStream*)
{
    // The list is empty for a clip that was skipped, such as one wholly selected, and the walk is
    // then told that nothing went.
    return removePending() ? VisitRemoved : VisitNext;
}

void CCmdCutOrDelete::reservePending(long events)
{
    // A refused reserve only leaves the list to grow as the events come.
    if (events <= 0)
        return;
    try
    {
        // The vector's reserve takes a total, so indexes still waiting are counted in.
        m_pending.reserve(m_pending.size() + static_cast<size_t>(events));
    }
    catch (const std::exception&)
    {
    }
}

bool CCmdCutOrDelete::removePending()
{
    CStream* stream = m_pendingStream;
    m_pendingStream = nullptr;
    if (!stream || m_pending.empty())
        return false;
    // The indexes refer to the clip as it was during the walk, so they must go in one call. Of 2,
    // 5 and 6, removing 2 by itself would turn the others into 4 and 5.
    stream->RemoveSorted(m_pending.data(), static_cast<int>(m_pending.size()));
    m_pending.clear();
    return true;
}

// Takes the gap out of the chosen maps first and then moves later events back over it. The maps
// are cut directly, while clips are reached through the snapshot's pairs.
bool CCmdCutOrDelete::closeHole(CSeq* song)
{
    const long from = m_writer.m_from;
    const long thru = m_writer.m_thru;
    long start = from;
    long end = thru;
    CMeterMap* meters = song->GetMeterMap();
    if (m_alignToMeasures)
    {
        start = nearestMeasureStart(song, from);
        const long thruMeasure = nearestMeasureStart(song, thru);
        // The end is inclusive, hence the - 1. With measures of 1920 ticks, a range of 1000 to
        // 3700 becomes 1920 to 3839. If both ends round to the same measure, as 2000 and 2500 do,
        // the gap is that one measure, again 1920 to 3839.
        end = (thruMeasure == start ? meters->TickNextMeas(thruMeasure) : thruMeasure) - 1;
    }
    if (m_tempos && !song->GetTempoMap()->CutTo(nullptr, start, end, TRUE, nullptr))
        return false;
    if (m_meters)
    {
        // Counted in whole measures: a range that starts inside a measure
        // leaves that measure.
        int measure = 0, beat = 0, tick = 0;
        meters->Tick2Mbt(from, &measure, &beat, &tick);
        // If From is on beat 2 of measure 3, first is 4. With Thru in measure 4 only measure 4 is
        // cut; with Thru still in measure 3, first exceeds last and nothing is.
        const int first = measure + ((beat == 1 && tick == 0) ? 0 : 1);
        const int last = meters->Tick2Meas(thru);
        if (first <= last && !meters->CutTo(nullptr, first, last, TRUE, nullptr))
            return false;
    }
    if (m_markers && !song->GetMarkerMap()->CutTo(nullptr, start, end, TRUE, nullptr))
        return false;
    if (!m_events)
        return true;

    CDuperSwapper* snapshot = GetSnapshot();
    for (int i = 0; snapshot && i < snapshot->GetStreamPairCount(); ++i)
    {
        CStream* live = nullptr;
        CStream* shadow = nullptr;
        snapshot->GetStreamPairAt(i, &live, &shadow);
        if (!shadow)
            continue;
        // The search by time below needs events in time order, which a split has broken.
        if (m_splitHappened)
            shadow->TemporalSort();
        if (shadow->GetEndTime() < start)
            continue;
        const int first = shadow->IndexForTimeGE(thru);
        if (first >= shadow->GetLength())
            continue;
        // The time of the first event to move limits the shift. With measures of 1920 ticks, a gap
        // of 0 to 3839 and t at 3000, moving by 3840 would end below 0, so start goes up to 1920
        // and the event moves by 1920 to 1080.
        const long t = shadow->GetAt(first).GetTime();
        // Never move events before time 0: the hole narrows by measures.
        while (end + 1 - start > t && end > start)
            start = meters->TickNextMeas(start);
        if (end <= start)
            continue;
        // The shift is minus the gap's length: a start of 1920 and an end of 3839 give -1920.
        shadow->TimeShift(t, start - end - 1);
        // If the clip's first event moved, the clip's start follows it. If only later events
        // moved, the start stays.
        if (first == 0)
            shadow->SetStartTime(shadow->GetAt(0).GetTime());
    }
    return true;
}

int DeleteSelectionNow(CSelection* selection)
{
    CCmdDelete* command = new CCmdDelete;
    command->m_events = true;
    command->m_tempos = command->m_meters = command->m_markers = false;
    // Audio splitting follows the current Cut choices; the other settings are fixed to events
    // only, with the gap left open.
    command->m_splitAudio = GetCutChoices().splitAudio;
    command->m_deleteHole = command->m_alignToMeasures = false;
    // Once AddUndoAction accepts the command, it is no longer deleted here; on failure this
    // function still owns it and frees it.
    if (command->Execute(selection) && AddUndoAction(command))
        return 1;
    delete command;
    return 0;
}

bool CanPasteClipboard(CSelection*)
{
    // The selection plays no part: the answer depends on the clipboard song alone.
    return IsClipboardSongAvailable();
}
