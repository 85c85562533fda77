/*
 * Pastes the clipboard song's clips, tempos, meters and markers into a song, once or repeated at a
 * fixed interval. Prompt, RunFromScript and ExecuteSelectingResult differ in where the settings
 * come from, but all lead to ExecuteWithDestination. Unless the mode is Blend, that first clears
 * or shifts the material at the destination with a separate command kept in m_slideOrWipe. Prepare
 * then duplicates whatever the paste will alter, and has to run before DoIt, which writes events
 * and then maps. Undo and Redo have to treat the paste and the separate command as a pair, in
 * opposite orders.
 */
#include "src32/wnx/edit/clipboard/CmdPaste.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clipboard/CmdSlideOrWipe.h"
#include "src32/wnx/edit/command/EventTimeLimits.h"
#include "src32/wnx/edit/clipboard/PasteDialog.h"
#include "src32/wnx/edit/clipboard/PastedNotes.h"
#include "src32/wnx/edit/clipboard/WholeCopiedStreams.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/module/MulDiv32.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

CSeq* pasteClipboardSong()
{
    return ClipboardSong.song;
}

CTrack* trackOf(CSeq* song, int number)
{
    CTrack* track = nullptr;
    return song->GetTracks()->Lookup(number, &track) ? track : nullptr;
}

long sampleRate()
{
    return CAudTransport::GetSampleRate();
}

} // namespace

int FirstClipboardTrack()
{
    CSeq* clip = pasteClipboardSong();
    if (!clip || clip->GetTracks()->GetCount() == 0)
        return 0;
    // The track dictionary is ordered by number.
    return clip->GetTracks()->GetAt(0)->GetTrackNumber();
}

// Snaps both ends to the nearest barline by adding half a measure before Tick2Meas rounds down.
// With 1920-tick measures, start 2000 and length 3000 become the barlines 1920 and 5760, giving
// 3840.
long MeasureRoundedLength(CSeq* song, long start, long length)
{
    const CMeterMap* meters = song->GetMeterMap();
    const int m1 = meters->Tick2Meas(start + meters->GetTicksPerMeasure(start) / 2);
    const long end = start + length;
    int m2 = meters->Tick2Meas(end + meters->GetTicksPerMeasure(end) / 2);
    // Both ends can snap to the same barline when the length is short; one measure is then used,
    // so the result is not zero.
    if (m1 == m2)
        m2 = m1 + 1;
    return meters->Mbt2Tick(m2, 1, 0) - meters->Mbt2Tick(m1, 1, 0);
}

CCmdPaste::~CCmdPaste()
{
    // Only the slide or wipe is owned. m_trackMap belongs to whoever set it and must stay alive as
    // long as this command can run.
    delete m_slideOrWipe;
}

// One-track mode wins over the map, and the map over the plain shift. The shift keeps the gaps
// between tracks: clipboard tracks 3 and 5 with a start track of 7 land on 7 and 9. The result is
// not range-checked here; pasteEvents does that.
int CCmdPaste::GetTargetTrack(int clipboardTrack) const
{
    if (m_oneTrack)
        return m_startTrack;
    if (m_trackMap)
    {
        int destination = 0;
        return m_trackMap->Lookup(clipboardTrack, &destination) ? destination : 0;
    }
    return clipboardTrack + m_startTrack - FirstClipboardTrack();
}

// The wipe or slide ran before the paste, so it is reversed after it. If the paste cannot be
// undone, the wipe stays in place, since it was the state the paste was built on.
bool CCmdPaste::Undo()
{
    if (!CCommand::Undo())
        return false;
    return !m_slideOrWipe || m_slideOrWipe->Undo();
}

bool CCmdPaste::Redo()
{
    // The paste's redo expects the cleared or shifted destination, so it is not attempted when
    // this step fails.
    if (m_slideOrWipe && !m_slideOrWipe->Redo())
        return false;
    return CCommand::Redo();
}

void CCmdPaste::dropSlideOrWipe()
{
    // Deleting the command does not reverse it, so it is undone first. The pointer is then nulled
    // so that Undo, Redo and the destructor do not meet a deleted object.
    if (m_slideOrWipe && m_slideOrWipe->CanUndo())
        m_slideOrWipe->Undo();
    delete m_slideOrWipe;
    m_slideOrWipe = nullptr;
}

bool CCmdPaste::ExecuteWithDestination(CSelection* selection)
{
    // A command can be run more than once; work from an earlier run is taken back so that two
    // wipes or slides do not pile up.
    dropSlideOrWipe();
    if (m_existing != Blend && !PrepareDestination())
        return false;
    if (Execute(selection))
        return true;
    // The wipe or slide already changed the song: take it back.
    dropSlideOrWipe();
    return false;
}

bool CCmdPaste::ExecuteSelectingResult(CSelection* selection)
{
    // The flag changes three things further on: Prepare empties the selection and fetches a
    // mirror, view notices are switched off, and pasteClip keeps wholly copied clips as clips of
    // their own.
    m_selectPasted = true;
    return ExecuteWithDestination(selection);
}

// Valid only once the dialog or the script has filled the choices. The time unit, transposition
// and track map are not among them and keep the values they had.
void CCmdPaste::takeTable()
{
    const PasteChoices c = GetPasteChoices();
    m_start = c.start;
    m_startTrack = c.track;
    m_oneTrack = c.oneTrack;
    m_repetitions = c.repetitions;
    m_interval = c.interval;
    m_intoExisting = c.intoExisting;
    m_events = c.events;
    m_tempos = c.tempos;
    m_meters = c.meters;
    m_markers = c.markers;
    m_existing = c.existing;
    m_splitAudio = c.splitAudio;
    m_align = c.align;
    m_linkRepetitions = c.linkRepetitions;
}

bool CCmdPaste::Prompt(CSelection* selection)
{
    if (!selection || !PasteFromClipboard())
        return false;
    if (m_prompt)
    {
        if (!RunPasteDialog(selection->GetSeq()))
            return false;
        takeTable();
    }
    // With nothing chosen to paste, stop before a wipe or slide can change the song.
    if (!m_events && !m_tempos && !m_meters && !m_markers)
        return false;
    return ExecuteWithDestination(selection);
}

ScriptValue CCmdPaste::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    if (!selection || !PasteFromClipboard() || !IsClipboardSongAvailable())
        return QslEmptyValue();
    FillPasteChoicesFromScript(args);
    takeTable();
    // Needs the start and interval that takeTable has just set, and runs before the destination is
    // prepared because the span there is built from this interval.
    if (m_align)
        m_interval = MeasureRoundedLength(selection->GetSeq(), m_start, m_interval);
    ExecuteWithDestination(selection);
    return QslEmptyValue();
}

// Makes room for the paste. It returns true with m_slideOrWipe still null when there is nothing to
// clear or move, and false when the work was needed but did not happen, which stops the paste.
bool CCmdPaste::PrepareDestination()
{
    CSeq* song = CurrentSeq;
    CSeq* clip = pasteClipboardSong();
    if (!song || !clip)
        return false;
    const CTempoMap* tempos = song->GetTempoMap();
    const long rate = sampleRate();
    // The room needed for all repetitions, in the paste's own unit: 2 repetitions of 1920 need
    // 3840.
    const long span = static_cast<long>(m_repetitions) * m_interval;
    // Both units are kept side by side because the work below takes either. The lengths are
    // differences between two converted positions, since under a changing tempo a length converts
    // differently depending on where it starts.
    long start = m_start, startSample = m_start, spanTicks = span, spanSamples = span;
    if (m_timeUnit == 1)
    {
        start = tempos->Sample2Tick(m_start, rate);
        spanTicks = tempos->Sample2Tick(m_start + span, rate) - start;
    }
    else
    {
        startSample = tempos->Tick2Sample(m_start, rate);
        spanSamples = tempos->Tick2Sample(m_start + span, rate) - startSample;
    }
    if (span == 0)
        return true;

    CTrkEvtSelection destination(song, static_cast<CTrack*>(nullptr));
    CIntToTrackPtrDict* clipTracks = clip->GetTracks();
    for (int i = 0; i < clipTracks->GetCount(); ++i)
    {
        const int number = GetTargetTrack(clipTracks->GetAt(i)->GetTrackNumber());
        // A track the song lacks has nothing to wipe or shift; pasteEvents creates it later.
        if (!trackOf(song, number))
            continue;
        destination.AddTrackToScope(number);
    }
    if (m_align)
    {
        // Moves the start back to the barline of its own measure: with 1920-tick measures, 2000
        // becomes 1920. The sample start is recomputed to match.
        start = song->GetMeterMap()->Mbt2Tick(song->GetMeterMap()->Tick2Meas(start), 1, 0);
        startSample = tempos->Tick2Sample(start, rate);
    }
    // The song ends before the paste begins, so nothing lies in the way.
    if (song->GetEndTime() < start)
        return true;

    CCmdSlideOrWipe* work = nullptr;
    // Replace clears just the span, with a shift of zero. Slide takes everything from the start to
    // the song's end and shifts it by the span. For start 1920 and span 3840, Replace covers 1920
    // to 5760, while Slide moves all later material by 3840.
    if (m_existing == Replace)
    {
        if (m_timeUnit == 1)
            destination.SetSampleRange(startSample, startSample + spanSamples);
        else
            destination.SetTickRange(start, start + spanTicks);
        work = new CCmdSlideOrWipe(m_splitAudio, 0, 0);
    }
    else
    {
        // One tick past the end, so that an event exactly at the end time is inside the range.
        const long end = song->GetEndTime() + 1;
        if (m_timeUnit == 1)
            destination.SetSampleRange(startSample, tempos->Tick2Sample(end, rate));
        else
            destination.SetTickRange(start, end);
        work = new CCmdSlideOrWipe(m_splitAudio, spanTicks, spanSamples);
    }
    // Whole tracks, selected over the range just set.
    const CSet<int>& scope = destination.GetScopeTracks();
    for (int i = 0; i < scope.GetCount(); ++i)
        destination.SelectTrack(scope.GetAt(i), 1);
    // m_slideOrWipe is set only to work that can be undone, which Undo and dropSlideOrWipe depend
    // on.
    if (!work->Prompt(&destination) || !work->CanUndo())
    {
        delete work;
        return false;
    }
    m_slideOrWipe = work;
    return true;
}

// Duplicates each thing DoIt will change, so its choices must mirror those in pasteEvents and
// pasteMaps. Any failed duplicate stops the paste.
bool CCmdPaste::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    CSeq* clip = pasteClipboardSong();
    if (!IsClipboardSongAvailable() || !clip)
        return true;
    CSeq* song = selection->GetSeq();
    // Cleared on each run, since a mirror from an earlier run would point at an old selection.
    m_mirror = nullptr;
    if (m_selectPasted)
    {
        // The caller that asks for the result to be selected refreshes the views itself, as
        // DragDropSelection does once the whole drop is done.
        snapshot->SetNotifyViews(0);
        if (CTrkEvtSelection* live = dynamic_cast<CTrkEvtSelection*>(selection))
        {
            live->SetSampleRange(0, 0);
            live->SyncTicksFromSamples();
        }
        m_mirror = snapshot->GetMirror(selection);
        // Starting from an empty mirror means only the pasted material ends up selected. Without a
        // mirror the paste still runs and selects nothing.
        if (m_mirror)
            m_mirror->SelectNone();
    }
    CIntToTrackPtrDict* clipTracks = clip->GetTracks();
    if (m_events)
        for (int i = 0; i < clipTracks->GetCount(); ++i)
        {
            const int number = GetTargetTrack(clipTracks->GetAt(i)->GetTrackNumber());
            CTrack* track = trackOf(song, number);
            if (!track)
                continue;
            bool duplicated = false;
            // Events added to an existing clip reach its linked clips as well, so the links are
            // duplicated along with it.
            if (m_intoExisting)
                for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
                {
                    if (!snapshot->DupeStreamWithLinks(track->GetStreams()->GetAt(s), nullptr))
                        return false;
                    duplicated = true;
                }
            // Covers pasting as new clips, and a track that has no clips yet and will receive its
            // first one.
            if (!duplicated && !snapshot->DupeTrack(number, nullptr))
                return false;
        }
    // A slide has to move the song's own tempos, meters and markers even when the clipboard brings
    // none. The three conditions match those in pasteMaps; if they drifted apart, a map could be
    // changed without a duplicate to restore.
    const bool slide = m_existing == Slide;
    if (m_tempos && (slide || ClipboardSong.hasTempoChanges) && !snapshot->DupeTempoMap())
        return false;
    if (m_meters && (slide || ClipboardSong.hasMeterChanges) && !snapshot->DupeMeterMap())
        return false;
    if (m_markers && (slide || clip->GetMarkerMap()->GetLength() > 0) && !snapshot->DupeMarkerMap())
        return false;
    return true;
}

long CCmdPaste::tickOffset(CSeq* song, int repetition) const
{
    // In samples, the whole position is converted rather than the interval alone, because the
    // ticks in an interval depend on the tempo where it falls. Start 44100, interval 22050 and
    // repetition 2 convert the position 88200.
    const long offset = m_start + repetition * m_interval;
    return m_timeUnit == 1 ? song->GetTempoMap()->Sample2Tick(offset, sampleRate()) : offset;
}

void CCmdPaste::transpose(CSeq* song, CEvent& event) const
{
    if (m_transposition && event.GetType() == CEvent::Note)
        TransposePastedNote(song, event, m_transposition, m_chromatic);
}

void CCmdPaste::transpose(CSeq* song, CStream* clip) const
{
    if (!m_transposition || !clip)
        return;
    for (int i = 0; i < clip->GetLength(); ++i)
    {
        // GetAt is worked on as a local copy here, so the changed note has to be written back with
        // SetAt.
        CEvent event = clip->GetAt(i);
        if (event.GetType() != CEvent::Note)
            continue;
        transpose(song, event);
        clip->SetAt(i, event);
    }
}

bool CCmdPaste::DoIt(CSelection* mirror)
{
    CSeq* song = mirror->GetSeq();
    CSeq* clip = pasteClipboardSong();
    if (!clip)
        return true;
    // Rescales the clipboard song itself, so another paste at the same resolution skips this.
    // lastEventTime must be scaled first, while the old resolution can still be read: 1920 at 480
    // PPQ becomes 3840 at 960.
    if (clip->GetPPQ() != song->GetPPQ())
    {
        ClipboardSong.lastEventTime = MulDiv32(ClipboardSong.lastEventTime, song->GetPPQ(), clip->GetPPQ());
        clip->SetPPQ(song->GetPPQ());
    }
    if (m_events && clip->GetTracks()->GetCount() > 0)
    {
        // Every repetition's events must land within the times an event
        // can hold; otherwise nothing is pasted.
        if (!eventsFitAtOffsets(song))
        {
            ReportEventTimeOutOfRange();
            return false;
        }
        if (!pasteEvents(song))
            return false;
    }
    // Runs after the events because pasted tempos would alter the sample-to-tick conversions that
    // pasteEvents relies on.
    return pasteMaps(song);
}

// Checks the extremes only: the earliest event at the smallest offset and the latest at the
// largest. With start 1920, three repetitions every 3840 and events from 0 to 3000, the last
// offset is 9600 and the latest time 12600.
bool CCmdPaste::eventsFitAtOffsets(CSeq* song) const
{
    // The earliest and latest event times of the clipboard's clips.
    CIntToTrackPtrDict* tracks = pasteClipboardSong()->GetTracks();
    long first = CEvent::MaxTime, last = 0;
    bool any = false;
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        const CStreamPtrArray* clips = tracks->GetAt(t)->GetStreams();
        for (int c = 0; c < clips->GetCount(); ++c)
        {
            // A clip is kept in time order.
            const CStream* clip = clips->GetAt(c);
            if (clip->GetLength() == 0)
                continue;
            first = std::min(first, clip->GetAt(0).GetTime());
            last = std::max(last, clip->GetAt(clip->GetLength() - 1).GetTime());
            any = true;
        }
    }
    if (!any)
        return true;
    // The offsets of the first and the last repetition, in 64 bits.
    const long long lastOffset = m_start + static_cast<long long>(m_repetitions - 1) * m_interval;
    long long ticks[2] = {m_start, lastOffset};
    if (m_timeUnit == 1)
        for (long long& offset : ticks)
        {
            // Sample2Tick takes a long, so a value that does not fit is refused before the cast
            // could cut it short.
            if (offset < LONG_MIN || offset > LONG_MAX)
                return false;
            offset = song->GetTempoMap()->Sample2Tick(static_cast<long>(offset), sampleRate());
        }
    // The two offsets are compared rather than assumed to rise, so a negative interval is handled
    // too.
    const long long earliest = std::min(ticks[0], ticks[1]) + first;
    const long long latest = std::max(ticks[0], ticks[1]) + last;
    return IsEventTime(earliest) && IsEventTime(latest);
}

bool CCmdPaste::pasteEvents(CSeq* song)
{
    CSeq* clip = pasteClipboardSong();
    CIntToTrackPtrDict* clipTracks = clip->GetTracks();
    CStream* merged = nullptr;
    // When several clipboard tracks go to one track as new material, a single new clip collects
    // them all instead of one clip per source. A created track takes its properties from the first
    // clipboard track.
    if (!m_intoExisting && m_oneTrack && clipTracks->GetCount() > 1)
    {
        CTrack* track = trackOf(song, m_startTrack);
        if (!track)
        {
            track = CTrack::Create(song, m_startTrack);
            if (!track)
                return false;
            AddCreatedTrack(track);
            clipTracks->GetAt(0)->CopyPropsTo(track);
        }
        merged = CStream::Create(track, 1, CStream::RecordInTrack);
        if (!merged)
            return false;
        AddCreatedStream(merged);
    }
    for (int t = 0; t < clipTracks->GetCount(); ++t)
    {
        CTrack* source = clipTracks->GetAt(t);
        const int number = GetTargetTrack(source->GetTrackNumber());
        // The shift in GetTargetTrack can run past the end: clipboard tracks 0 and 10 pasted from
        // track 250 would need 250 and 260, and the second fails the paste.
        if (number < 0 || number > 255)
            return false;
        CTrack* track = trackOf(song, number);
        if (!track)
        {
            track = CTrack::Create(song, number);
            if (!track)
                return false;
            AddCreatedTrack(track);
            source->CopyPropsTo(track);
        }
        // A copy: the pasted copies join the clipboard track's list when
        // they link to its clips.
        std::vector<CStream*> clips;
        for (int s = 0; s < source->GetStreams()->GetCount(); ++s)
            clips.push_back(source->GetStreams()->GetAt(s));
        for (CStream* c : clips)
            if (c->GetLength() > 0 && !pasteClip(song, track, c, merged))
                return false;
    }
    if (merged)
    {
        // Done once, after every source has been merged, because the merging branch of pasteClip
        // does not transpose.
        transpose(song, merged);
        if (m_mirror)
            static_cast<CTrkEvtSelection*>(m_mirror)->SelectStream(merged);
    }
    return true;
}

// Places one clipboard clip at every repetition in one of three ways: merged into the shared new
// clip, event by event into an existing clip, or as new clips. The clip must hold at least one
// event.
bool CCmdPaste::pasteClip(CSeq* song, CTrack* track, CStream* clip, CStream* merged)
{
    CTrkEvtSelection* mirror = static_cast<CTrkEvtSelection*>(m_mirror);
    // A clip that was dragged whole arrives as a clip even when the rest goes into existing ones.
    // This applies only when the result is being selected.
    const bool intoExisting = m_intoExisting && !(m_selectPasted && WholeCopiedStreams().Contains(clip));
    if (merged)
    {
        for (int k = 0; k < m_repetitions; ++k)
            if (!merged->MergeFrom(*clip, clip->GetLength(), m_start + k * m_interval))
                return false;
        return true;
    }
    if (intoExisting)
    {
        // An empty track has no clip to receive events, so one is made, and the later repetitions
        // find it.
        if (track->GetStreams()->GetCount() == 0)
        {
            CStream* made = CStream::Create(track, clip->GetLength(), CStream::RecordInTrack);
            if (!made)
                return false;
            AddCreatedStream(made);
        }
        const long firstTime = clip->GetAt(0).GetTime();
        for (int k = 0; k < m_repetitions; ++k)
        {
            const long ticks = tickOffset(song, k);
            const long samples = m_start + k * m_interval;
            // The receiving clip is picked per repetition from the time of the first event, and
            // the whole repetition goes there. With a first event at 480 and an offset of 1920, it
            // is the clip near 2400.
            CStream* receiving = track->FindStreamNearTime(firstTime + ticks);
            if (!receiving)
                return false;
            // The clip is sorted: when every event lands at or after the
            // receiving clip's last one, it stays sorted and needs no sort
            // (a sort of the whole clip per repetition made long pastes
            // take time in proportion to the clip's square).
            long last = receiving->GetLength() > 0 ? receiving->GetAt(receiving->GetLength() - 1).GetTime() : 0;
            bool inOrder = true;
            for (int i = 0; i < clip->GetLength(); ++i)
            {
                CEvent event = clip->GetAt(i);
                // Audio in a sample-based paste is placed by sample, since going through ticks
                // could shift it by a fraction of a tick. Other events move by ticks.
                if (m_timeUnit == 1 && event.GetType() == CEvent::Wave)
                {
                    long startSample = 0;
                    clip->GetRefAtSamples(i, &startSample, nullptr);
                    event.SetStartSample(song, startSample + samples);
                }
                else
                    event.SetTime(event.GetTime() + ticks);
                transpose(song, event);
                inOrder = inOrder && event.GetTime() >= last;
                // Follows the event just added, so disorder inside the pasted run is noticed too.
                // If the receiving clip ends at 4800, events at 5000 and 5200 need no sort, while
                // one at 4700 does.
                last = event.GetTime();
                const int at = receiving->GetLength();
                if (!receiving->InsertAt(at, event))
                    return false;
                if (mirror)
                    mirror->SelectEvent(receiving, at);
            }
            if (!inOrder)
                receiving->TemporalSort();
        }
        return true;
    }
    for (int k = 0; k < m_repetitions; ++k)
    {
        // The first repetition links to the clipboard's clip. Later ones link only when asked and
        // otherwise get events of their own.
        const bool link = k == 0 || m_linkRepetitions;
        CStream* copy = clip->CreateCopy(track, link ? CStream::CopyEventsLink : CStream::CopyEventsCopy,
                                         CStream::CopyPropsAll);
        if (!copy)
            return false;
        AddCreatedStream(copy);
        if (m_timeUnit == 1 && copy->GetAudEventCount() > 0)
        {
            long first = 0;
            clip->GetRefAtSamples(0, &first, nullptr);
            // Sample-exact placement for clips with audio: a first event at 1000, start 44100,
            // interval 22050 and repetition 1 give 67150. Clips without audio are shifted in ticks
            // instead.
            copy->SetStartSample(first + m_start + k * m_interval);
        }
        else
            copy->SetStartTime(copy->GetStartTime() + tickOffset(song, k));
        transpose(song, copy);
        if (mirror)
            mirror->SelectStream(copy);
    }
    return true;
}

bool CCmdPaste::pasteMaps(CSeq* song)
{
    CSeq* clip = pasteClipboardSong();
    const bool slide = m_existing == Slide;
    const long start = tickOffset(song, 0);
    // In samples, the tick interval is the distance between the first two repetitions. It is
    // measured before any tempo is pasted, as that would change the conversion.
    const long interval = m_timeUnit == 1 ? tickOffset(song, 1) - start : m_interval;
    if (m_tempos && (slide || ClipboardSong.hasTempoChanges))
    {
        if (ClipboardSong.hasTempoChanges)
        {
            if (!song->GetTempoMap()->PasteFrom(clip->GetTempoMap(), start, m_repetitions, interval, slide))
                return false;
        }
        else
        {
            // The tempo in force at the start holds over each repetition.
            CTempoMap* held = CTempoMap::Create(song);
            if (!held)
                return false;
            CTempo tempo = song->GetTempoMap()->GetAt(song->GetTempoMap()->IndexForTime(start));
            // PasteFrom adds the start itself, so the held tempo has to sit at time 0.
            tempo.SetTime(0);
            const bool ok = held->Add(tempo) && song->GetTempoMap()->PasteFrom(held, start, m_repetitions, interval, slide);
            // The temporary map is destroyed before the result is tested, so both outcomes release
            // it.
            CTempoMap::Destroy(held);
            if (!ok)
                return false;
        }
    }
    if (m_meters && (slide || ClipboardSong.hasMeterChanges))
    {
        // Meters repeat by whole measures. Measures count from 1, so with 1920-tick measures an
        // interval of 3840 falls in measure 3 and gives 2. An interval shorter than a measure
        // gives 0 and is raised to 1.
        int measures = clip->GetMeterMap()->Tick2Meas(interval) - 1;
        if (measures < 1)
            measures = 1;
        if (!song->GetMeterMap()->PasteFrom(clip->GetMeterMap(), song->GetMeterMap()->Tick2Meas(start),
                                            m_repetitions, measures, slide))
            return false;
    }
    if (m_markers && (slide || clip->GetMarkerMap()->GetLength() > 0))
    {
        CMarkerMap* markers = song->GetMarkerMap();
        const CMarkerMap* source = clip->GetMarkerMap();
        // Replace and Slide leave the placing to the map. Blend adds the markers one by one beside
        // those already there.
        if (m_existing != Blend)
            return markers->PasteFrom(source, start, m_repetitions, interval, slide) != 0;
        for (int k = 0; k < m_repetitions; ++k)
            for (int i = 0; i < source->GetLength(); ++i)
            {
                const CMarker& from = source->GetAt(i);
                CMarker copy(from.GetRawTime(), from.GetIsLocked(), from.GetName());
                // The time is read and set in ticks through the two maps rather than from the raw
                // value, while the lock and name carry over. A marker at 480 with start 1920,
                // interval 3840 and repetition 1 lands on 6240.
                markers->SetTickTime(copy, source->GetTickTime(from) + start + k * interval);
                if (!markers->Add(copy))
                    return false;
            }
    }
    return true;
}
