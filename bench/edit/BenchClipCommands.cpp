// The clip commands that take events out of a clip, each beside the plain
// vector work that moves the same events:
// - Create Clips of half of a clip of 1,000,000 events, every other event
//   (scattered) and the first half (one block), beside partitioning a
//   std::vector of them into the kept and the taken events;
// - Split Clips where silent for a measure, over a clip of 1,000,000
//   events in 10,000 phrases with two silent measures between them (at 48
//   ticks a quarter note, so that the song stays within the times an event
//   can hold), beside one pass over a vector that finds the gaps and copies
//   each phrase into a vector of its own.
// Each figure is the best of a few rounds, every round on a fresh song. A
// first argument sets the size of the clip (1,000,000 by default).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clips/CmdCreateClips.h"
#include "src32/wnx/edit/clips/CmdSplitStreams.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/undo/UndoHistory.h"

namespace {

const int kRounds = 3;
long kEvents = 1000000; // a first argument sets another size
const long kSpacing = 10; // ticks between events
const long kPhraseEvents = 100;
// The phrases' song: a tick between events, a measure of 192 ticks.
const int kPhrasePpq = 48;

CEvent Note(long time)
{
    CEvent note(CEvent::Note);
    note.SetKey(40 + static_cast<int>(time / kSpacing % 40));
    note.SetVel(100);
    note.SetTime(time);
    note.SetDur(5);
    return note;
}

// The time of event i: evenly spaced, or in phrases of kPhraseEvents one
// tick apart within one measure, a phrase every three measures (two of
// them wholly silent).
long TimeOf(long i, long measure, bool phrases)
{
    if (!phrases)
        return i * kSpacing;
    return i / kPhraseEvents * 3 * measure + i % kPhraseEvents;
}

CStream* FillClip(CSeq* song, bool phrases)
{
    if (phrases)
        song->SetPPQ(kPhrasePpq);
    CTrack* track = CTrack::Create(song, 1);
    CStream* clip = track ? CStream::Create(track, kEvents, CStream::RecordInTrack) : nullptr;
    const long measure = song->GetMeterMap()->Mbt2Tick(2, 1, 0);
    for (long i = 0; clip && i < kEvents; ++i)
        clip->BulkAppend(Note(TimeOf(i, measure, phrases)));
    if (clip)
        clip->EndBulkAppend();
    return clip;
}

std::vector<CEvent> EventVector(long measure, bool phrases)
{
    std::vector<CEvent> all;
    all.reserve(static_cast<size_t>(kEvents));
    for (long i = 0; i < kEvents; ++i)
        all.push_back(Note(TimeOf(i, measure, phrases)));
    return all;
}

struct Result
{
    double commandMs = 1e30, vectorMs = 1e30;
    bool ok = true;
};

long EventsOfTrack(CSeq* song, int* clips)
{
    CTrack* track = nullptr;
    song->GetTracks()->Lookup(1, &track);
    long events = 0;
    *clips = track ? track->GetStreams()->GetCount() : 0;
    for (int s = 0; s < *clips; ++s)
        events += track->GetStreams()->GetAt(s)->GetLength();
    return events;
}

// scattered: every other event; else the first half as one block.
Result MeasureCreateClips(bool scattered)
{
    Result result;
    for (int round = 0; round < kRounds && result.ok; ++round)
    {
        CEditTestFrame frame;
        CStream* clip = FillClip(frame.m_song, false);
        CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());
        if (scattered)
        {
            for (long i = 0; i < kEvents; i += 2)
                selection.SelectEvent(clip, static_cast<int>(i));
        }
        else
        {
            selection.SetTickRange(0, kEvents / 2 * kSpacing - 1);
            selection.SelectTrack(1, 1);
        }
        std::unique_ptr<CCmdCreateClips> command(new CCmdCreateClips);
        result.commandMs =
            std::min(result.commandMs, TimeMs([&] { result.ok = command->Execute(&selection) && result.ok; }));
        int clips = 0;
        result.ok = result.ok && EventsOfTrack(frame.m_song, &clips) == kEvents && clips == 2 &&
                    clip->GetLength() == kEvents / 2;
        command.reset();
        ClearUndoHistory();

        std::vector<CEvent> events = EventVector(0, false);
        std::vector<CEvent> taken;
        taken.reserve(events.size());
        result.vectorMs = std::min(result.vectorMs, TimeMs([&] {
                                       taken.clear();
                                       size_t kept = 0;
                                       for (size_t i = 0; i < events.size(); ++i)
                                       {
                                           const bool take = scattered ? i % 2 == 0 : i < events.size() / 2;
                                           if (take)
                                               taken.push_back(events[i]);
                                           else
                                               events[kept++] = events[i];
                                       }
                                       events.resize(kept);
                                   }));
        result.ok = result.ok && taken.size() == static_cast<size_t>(kEvents / 2);
    }
    return result;
}

Result MeasureSplitWhereSilent()
{
    Result result;
    const long phrases = (kEvents + kPhraseEvents - 1) / kPhraseEvents;
    for (int round = 0; round < kRounds && result.ok; ++round)
    {
        CEditTestFrame frame;
        CStream* clip = FillClip(frame.m_song, true);
        const long measure = frame.m_song->GetMeterMap()->Mbt2Tick(2, 1, 0);
        CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());
        selection.SelectStream(clip);
        std::unique_ptr<CCmdSplitStreams> command(new CCmdSplitStreams);
        command->m_mode = CCmdSplitStreams::WhereSilent;
        command->m_measures = 1;
        result.commandMs =
            std::min(result.commandMs, TimeMs([&] { result.ok = command->Execute(&selection) && result.ok; }));
        int clips = 0;
        result.ok = result.ok && EventsOfTrack(frame.m_song, &clips) == kEvents && clips == phrases;
        command.reset();
        ClearUndoHistory();

        const std::vector<CEvent> events = EventVector(measure, true);
        std::vector<std::vector<CEvent>> parts;
        result.vectorMs = std::min(result.vectorMs, TimeMs([&] {
                                       parts.clear();
                                       parts.emplace_back();
                                       long end = -1;
                                       for (const CEvent& event : events)
                                       {
                                           if (end >= 0 && event.GetTime() / measure > end / measure + 1)
                                               parts.emplace_back();
                                           parts.back().push_back(event);
                                           end = std::max(end, event.GetTime() + event.GetDur());
                                       }
                                   }));
        result.ok = result.ok && parts.size() == static_cast<size_t>(phrases);
    }
    return result;
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        kEvents = std::max(2 * kPhraseEvents, std::atol(argv[1]));
    int failures = 0;
    std::printf("Clip commands on a clip of %ld events (ms, best of %d)\n", kEvents, kRounds);
    std::printf("%-28s %10s %10s %14s\n", "command", "command", "vector", "command/vector");
    const struct
    {
        const char* name;
        Result (*measure)();
    } rows[] = {
        {"Create Clips, scattered", [] { return MeasureCreateClips(true); }},
        {"Create Clips, block", [] { return MeasureCreateClips(false); }},
        {"Split Clips where silent", MeasureSplitWhereSilent},
    };
    for (const auto& row : rows)
    {
        const Result r = row.measure();
        if (!r.ok)
        {
            std::printf("%-28s the command failed\n", row.name);
            ++failures;
            continue;
        }
        std::printf("%-28s %10.1f %10.2f %14.1f\n", row.name, r.commandMs, r.vectorMs, Ratio(r.commandMs, r.vectorMs));
    }
    return failures ? 1 : 0;
}
