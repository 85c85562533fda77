// The selection's behaviour case by case over a real song: the range in
// ticks and samples, the walks and how the marks follow the song.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "src32/wnx/edit/selection/EvtSel.h"
#include "src32/wnx/edit/selection/UseEventFilterScope.h"
#include "src32/wnx/edit/tests/selection/SelectionSong.h"

namespace
{
struct TrackRecorder : IForEachTrack
{
    int Visit(CSelection*, CTrack* track) override
    {
        numbers.push_back(track->GetTrackNumber());
        return VisitNext;
    }
    std::vector<int> numbers;
};

// Deletes every event it visits.
struct EventDeleter : IForEachEvent
{
    int Visit(CSelection*, CStream* stream, int index) override
    {
        ++visits;
        stream->RemoveAt(index);
        // The event is already gone, so the walk has to be told; VisitNext here would make it
        // account for an index that now holds another event.
        return VisitRemoved;
    }
    int visits = 0;
};

// Counts visits and the times seen.
struct EventCounter : IForEachEvent
{
    int Visit(CSelection*, CStream* stream, int index) override
    {
        long t;
        // The reference is not needed; the call is made for the time it writes to t.
        stream->GetRefAt(index, &t);
        times.push_back(t);
        return VisitNext;
    }
    std::vector<long> times;
};

// Key 60 passes event filter 0, anything else does not.
int onlyMiddleC(int, const CEvent& event)
{
    // The filter number is ignored. The type is tested first, so the key is read from notes only.
    return event.GetType() == CEvent::Note && event.GetKey() == 60;
}

struct SelectionCase
{
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // just letters, digits and underscores.
    const char* name;
    // Returns void, which the ASSERT macros need: a failed one returns from the case at once,
    // while a failed EXPECT lets it go on.
    std::function<void(SelectionSong&)> run;
};

const SelectionCase kSelectionCases[] = {
    {"ThruIsInclusive",
     [](SelectionSong& f) {
         CStream* s = f.Clip(1, {50, 100, 200, 201});
         CStream* untouched = f.Clip(2, {150});
         CTrkEvtSelection* sel = f.Selection({1, 2});
         // Gives track 1 a selected event, so that the range set next applies to it. This event
         // lies at tick 50 and loses its selection again when the range becomes 100..200.
         ASSERT_EQ(1, sel->SelectEvent(s, 0));
         sel->SetTickRange(100, 200);
         EXPECT_EQ(100, sel->GetFrom());
         EXPECT_EQ(200, sel->GetThru());
         EXPECT_EQ(0, sel->IsEventSelected(s, 0, 0, nullptr, nullptr));
         EXPECT_EQ(1, sel->IsEventSelected(s, 1, 0, nullptr, nullptr));
         EXPECT_EQ(1, sel->IsEventSelected(s, 2, 0, nullptr, nullptr));
         EXPECT_EQ(0, sel->IsEventSelected(s, 3, 0, nullptr, nullptr));
         // A track without selected events and not whole is not touched.
         EXPECT_EQ(0, sel->IsEventSelected(untouched, 0, 0, nullptr, nullptr));
         // The sample range ends at the first sample after tick 200.
         EXPECT_EQ(f.Sample(100), sel->GetFromSample());
         EXPECT_EQ(f.Sample(201), sel->GetThruSample());
     }},
    {"AnAudioClipIsSelectedByItsSamples",
     [](SelectionSong& f) {
         CStream* notes = f.Clip(1, {120});
         // Starts at tick 50 and sounds well past tick 100.
         const long samples = f.Sample(300) - f.Sample(50);
         CStream* audio = f.AudioClip(1, 50, samples);
         CStream* early = f.AudioClip(1, 0, f.Sample(40));
         CTrkEvtSelection* sel = f.Selection({1});
         // The note is selected only to bring track 1 into play; the range then picks up the audio
         // clip on the same track.
         ASSERT_EQ(1, sel->SelectEvent(notes, 0));
         sel->SetTickRange(100, 200);
         EXPECT_EQ(1, sel->IsEventSelected(audio, 0, 0, nullptr, nullptr));
         EXPECT_EQ(0, sel->IsEventSelected(early, 0, 0, nullptr, nullptr));
         // Its selected part, in samples and in ticks.
         long from = 0, thru = 0;
         // The third argument picks the unit of the part returned: 2 gives samples, 1 gives ticks,
         // and with 0 no pointers are needed. The clip overlaps both ends, so the part is the
         // range itself. In samples the end is exclusive, the start of tick 201; in ticks it is
         // inclusive, 200.
         ASSERT_EQ(1, sel->IsEventSelected(audio, 0, 2, &from, &thru));
         EXPECT_EQ(f.Sample(100), from);
         EXPECT_EQ(f.Sample(201), thru);
         ASSERT_EQ(1, sel->IsEventSelected(audio, 0, 1, &from, &thru));
         EXPECT_EQ(100, from);
         EXPECT_EQ(200, thru);
     }},
    {"SelectingAnAudioEventSetsTheSampleRangeToTheClip",
     [](SelectionSong& f) {
         const long samples = 12345;
         CStream* audio = f.AudioClip(1, 96, samples);
         CTrkEvtSelection* sel = f.Selection({1});
         ASSERT_EQ(1, sel->SelectEvent(audio, 0));
         EXPECT_EQ(f.Sample(96), sel->GetFromSample());
         EXPECT_EQ(f.Sample(96) + samples, sel->GetThruSample());
         EXPECT_EQ(96, sel->GetFrom());
         // The sample end is exclusive and the tick end inclusive, hence the tick of the end
         // sample less one.
         EXPECT_EQ(f.Tick(f.Sample(96) + samples) - 1, sel->GetThru());
     }},
    {"AnEndThatDidNotMoveKeepsItsSample",
     [](SelectionSong& f) {
         f.Clip(1, {0, 500});
         CTrkEvtSelection* sel = f.Selection({1});
         // A start between two ticks' samples.
         const long fromSample = f.Sample(100) + 7;
         sel->SetSampleRange(fromSample, f.Sample(300));
         ASSERT_EQ(fromSample, sel->GetFromSample());
         // Guards the case itself: if the start fell on the sample of its tick, the check after
         // the next call would pass even with the offset lost.
         ASSERT_NE(f.Sample(sel->GetFrom()), fromSample);
         // The start is passed back unchanged and so keeps its 7 extra samples, while the end
         // moves to 400 and is computed anew as the first sample of tick 401.
         sel->SetTickRange(sel->GetFrom(), 400);
         EXPECT_EQ(fromSample, sel->GetFromSample());
         EXPECT_EQ(f.Sample(401), sel->GetThruSample());
         // A moved end takes the sample of its tick.
         sel->SetTickRange(50, 400);
         EXPECT_EQ(f.Sample(50), sel->GetFromSample());
     }},
    {"TracksAreWalkedFromTheHighestNumber",
     [](SelectionSong& f) {
         f.Clip(1, {10});
         f.Clip(3, {10});
         f.Clip(7, {10});
         CTrkEvtSelection* sel = f.Selection({1, 3, 7});
         // Selected in ascending order, while the walk is expected to report 7 first.
         for (int t : {1, 3, 7})
             ASSERT_EQ(1, sel->SelectTrack(t, 1));
         TrackRecorder walk;
         EXPECT_EQ(1, sel->ForEachTrack(&walk));
         EXPECT_EQ((std::vector<int>{7, 3, 1}), walk.numbers);
     }},
    {"TheDeleteAllVisitorDeletesEachSelectedEventOnce",
     [](SelectionSong& f) {
         CStream* s = f.Clip(1, {10, 20, 30, 40, 50, 60});
         CTrkEvtSelection* sel = f.Selection({1});
         // These are the events at 20, 30 and 50. Every removal shifts the later marks down with
         // their events; a walk that missed this would skip one or delete 40 instead.
         for (int i : {1, 2, 4})
             ASSERT_EQ(1, sel->SelectEvent(s, i));
         EventDeleter deleter;
         EXPECT_EQ(1, sel->ForEachEvent(&deleter, 0));
         EXPECT_EQ(3, deleter.visits);
         ASSERT_EQ(3, s->GetLength());
         EXPECT_EQ(10, f.TimeOf(s, 0));
         EXPECT_EQ(40, f.TimeOf(s, 1));
         EXPECT_EQ(60, f.TimeOf(s, 2));
         // The marks went away together with their events, so nothing stale is left to count as
         // selected.
         EXPECT_EQ(1, sel->IsEmpty());
     }},
    {"LinkedClipsAreVisitedOnceOrOncePerClip",
     [](SelectionSong& f) {
         CStream* a = f.Clip(1, {10, 20, 30});
         // A linked copy shares its events with the source, so the two clips hold the same three
         // events on different tracks.
         CStream* b = a->CreateCopy(f.Track(2), CStream::CopyEventsLink, CStream::CopyPropsAll);
         ASSERT_NE(nullptr, b);
         ASSERT_TRUE(a->IsLinked());
         CTrkEvtSelection* sel = f.Selection({1, 2});
         ASSERT_EQ(1, sel->SelectStream(a));
         ASSERT_EQ(1, sel->SelectStream(b));
         EventCounter once;
         // With 0 as the second argument the shared events are visited through one clip only,
         // which gives 3 visits. With 1 each clip is walked, so 2 clips times 3 events give 6. A
         // visitor that changes events needs the first form, or it would change each of them
         // twice.
         EXPECT_EQ(1, sel->ForEachEvent(&once, 0));
         EXPECT_EQ(3u, once.times.size());
         EventCounter perClip;
         EXPECT_EQ(1, sel->ForEachEvent(&perClip, 1));
         EXPECT_EQ(6u, perClip.times.size());
         EXPECT_EQ(1, sel->IsOneLinkGroup());
     }},
    {"SelectLinkedClipsSelectsTheSiblings",
     [](SelectionSong& f) {
         CStream* a = f.Clip(1, {10, 20});
         CStream* b = a->CreateCopy(f.Track(2), CStream::CopyEventsLink, CStream::CopyPropsAll);
         CTrkEvtSelection* sel = f.Selection({1, 2});
         ASSERT_EQ(1, sel->SelectStream(a));
         // Only a was selected. Its sibling b lies on track 2, which the selection's scope
         // includes, and comes in with all its events.
         sel->SelectLinkedClips();
         EXPECT_EQ(1, sel->IsStreamSelected(b));
         EXPECT_EQ(1, sel->IsWholeStreamSelected(b, 0));
     }},
    {"MarksFollowInsertsAndRemovals",
     [](SelectionSong& f) {
         CStream* s = f.Clip(1, {100, 200, 300});
         CTrkEvtSelection* sel = f.Selection({1});
         ASSERT_EQ(1, sel->SelectEvent(s, 1));
         // Two notes before the selected one push it from index 1 to index 3, and the mark must
         // move along. Had it stayed at 1, it would now stand for the note at 20.
         SelectionSong::AddNote(s, 10);
         SelectionSong::AddNote(s, 20);
         EXPECT_EQ(0, sel->IsEventSelected(s, 1, 0, nullptr, nullptr));
         EXPECT_EQ(1, sel->IsEventSelected(s, 3, 0, nullptr, nullptr));
         // The second argument is a count: the notes at 10 and 20 go, and the event at 200 returns
         // to index 1 with its mark.
         s->RemoveAt(0, 2);
         EXPECT_EQ(1, sel->IsEventSelected(s, 1, 0, nullptr, nullptr));
         EXPECT_EQ(0, sel->IsEventSelected(s, 0, 0, nullptr, nullptr));
         EXPECT_EQ(0, sel->IsEventSelected(s, 2, 0, nullptr, nullptr));
     }},
    {"TheMarkMovesWithASortedEvent",
     [](SelectionSong& f) {
         CStream* s = f.Clip(1, {100, 200, 300});
         CTrkEvtSelection* sel = f.Selection({1});
         ASSERT_EQ(1, sel->SelectEvent(s, 0));
         // The selected event moves behind the others.
         CEvent moved = s->GetAt(0);
         moved.SetTime(400);
         // Writing the new time does not reorder anything; the stream reads 400, 200, 300 until
         // TemporalSort runs. The sort then carries the mark from index 0 to index 2.
         s->SetAt(0, moved);
         s->TemporalSort();
         ASSERT_EQ(400, f.TimeOf(s, 2));
         // The mark, not the range: the event left From..Thru.
         const CEvtSel* marks = sel->GetEvtSel(s);
         EXPECT_EQ(1, marks->Contains(2));
         EXPECT_EQ(0, marks->Contains(0));
         EXPECT_EQ(0, marks->Contains(1));
     }},
    {"TheFilterFlagHidesWhatFilterZeroTurnsAway",
     [](SelectionSong& f) {
         // The match function is static and so shared by all selections, but it has an effect only
         // while the use flag is on, as within the scope below.
         CTrkEvtSelection::SetEventFilterMatch(onlyMiddleC);
         CStream* s = f.Clip(1, {10, 20});
         SelectionSong::AddNote(s, 30, 62);
         SelectionSong::AddNote(s, 40, 60);
         CTrkEvtSelection* sel = f.Selection({1});
         ASSERT_EQ(1, sel->SelectStream(s));
         // The range is noted before filtering, to compare with after the deselection.
         const long from = sel->GetFrom(), thru = sel->GetThru();
         {
             CUseEventFilterScope filtered(1);
             // All four events are marked, but the note of key 62 at tick 30 is turned away, so
             // the clip no longer counts as wholly selected.
             EXPECT_EQ(0, sel->IsWholeStreamSelected(s, 0));
             EXPECT_EQ(0, sel->IsEventSelected(s, 2, 0, nullptr, nullptr));
             EventCounter walk;
             EXPECT_EQ(1, sel->ForEachEvent(&walk, 0));
             EXPECT_EQ((std::vector<long>{10, 20, 40}), walk.times);
             // The last selected event goes, the range stays.
             ASSERT_EQ(1, sel->DeselectEvent(s, 3));
             EXPECT_EQ(from, sel->GetFrom());
             EXPECT_EQ(thru, sel->GetThru());
         }
         // The scope's destructor has switched the flag off again, and the event at index 2 shows
         // as selected: the filter hid its mark but did not remove it.
         EXPECT_EQ(0, CTrkEvtSelection::GetUseEventFilter());
         EXPECT_EQ(1, sel->IsEventSelected(s, 2, 0, nullptr, nullptr));
     }},
    {"DeselectingInsideARunKeepsTheRangeAndAtItsEndShrinksIt",
     [](SelectionSong& f) {
         CStream* s = f.Clip(1, {100, 200, 300, 400, 500});
         CTrkEvtSelection* sel = f.Selection({1});
         // The fifth event stays out on purpose. Selecting all five would make the clip whole, and
         // the range would then follow the clip's own bounds instead of the events at 100 and 400.
         for (int i = 0; i < 4; ++i)
             ASSERT_EQ(1, sel->SelectEvent(s, i));
         ASSERT_EQ(100, sel->GetFrom());
         ASSERT_EQ(400, sel->GetThru());
         // The event at 200 is neither first nor last, so 100 and 400 still bound what is
         // selected.
         ASSERT_EQ(1, sel->DeselectEvent(s, 1));
         EXPECT_EQ(100, sel->GetFrom());
         EXPECT_EQ(400, sel->GetThru());
         // The last one: the range ends at the new last selected event,
         // whose tick stays inside it.
         ASSERT_EQ(1, sel->DeselectEvent(s, 3));
         EXPECT_EQ(100, sel->GetFrom());
         EXPECT_EQ(300, sel->GetThru());
         EXPECT_EQ(f.Sample(301), sel->GetThruSample());
         // The first one: never widens.
         ASSERT_EQ(1, sel->DeselectEvent(s, 0));
         EXPECT_EQ(300, sel->GetFrom());
         EXPECT_EQ(300, sel->GetThru());
     }},
    {"SelectingTheLastUnselectedEventWidensToTheStream",
     [](SelectionSong& f) {
         CStream* s = f.Clip(1, {100, 200});
         CTrkEvtSelection* sel = f.Selection({1});
         ASSERT_EQ(1, sel->SelectEvent(s, 1));
         ASSERT_EQ(200, sel->GetFrom());
         // This completes the clip, so the range jumps from 200..200 to the clip's start and end,
         // not merely to the two event times 100 and 200.
         ASSERT_EQ(1, sel->SelectEvent(s, 0));
         EXPECT_EQ(s->GetStartTime(), sel->GetFrom());
         EXPECT_EQ(s->GetEndTime(), sel->GetThru());
         EXPECT_EQ(1, sel->IsWholeStreamSelected(s, 1));
     }},
    {"SelectAllEndsOnePastTheSongsEnd",
     [](SelectionSong& f) {
         CTrkEvtSelection* empty = f.Selection({});
         // The song has no events yet, and the result is 0..0 rather than an end one past zero.
         empty->SelectAll();
         EXPECT_EQ(0, empty->GetFrom());
         EXPECT_EQ(0, empty->GetThru());
         f.Clip(1, {950});
         // Pins the song's end, from which the expected Thru of 961 follows.
         ASSERT_EQ(960, f.song->GetEndTime());
         CTrkEvtSelection* sel = f.Selection({1});
         sel->SelectAll();
         EXPECT_EQ(0, sel->GetFrom());
         EXPECT_EQ(961, sel->GetThru());
         EXPECT_EQ(0, sel->IsEmpty());
     }},
    {"SelectTrackWithoutARangeTakesTheWholeSong",
     [](SelectionSong& f) {
         CStream* s = f.Clip(1, {100, 5000});
         CStream* other = f.Clip(2, {100});
         CTrkEvtSelection* sel = f.Selection({1});
         // No range has been set, so even the event at 5000 is taken.
         ASSERT_EQ(1, sel->SelectTrack(1, 1));
         EXPECT_EQ(1, sel->IsEventSelected(s, 0, 0, nullptr, nullptr));
         EXPECT_EQ(1, sel->IsEventSelected(s, 1, 0, nullptr, nullptr));
         // Outside the scope: ignored.
         EXPECT_EQ(0, sel->SelectTrack(2, 1));
         EXPECT_EQ(0, sel->IsStreamSelected(other));
         // With a range, only what lies in it.
         sel->SelectNone();
         sel->SetTickRange(0, 1000);
         ASSERT_EQ(1, sel->SelectTrack(1, 1));
         EXPECT_EQ(1, sel->IsEventSelected(s, 0, 0, nullptr, nullptr));
         EXPECT_EQ(0, sel->IsEventSelected(s, 1, 0, nullptr, nullptr));
     }},
    {"SelectTrackReachesNotesPastTheSampleClock",
     [](SelectionSong& f) {
         // So far into the song that its sample position saturates: notes
         // are selected by their ticks, not by the clamped sample range.
         const long distant = 10000000L;
         // Makes sure the position really is clamped to the largest signed 32-bit value, without
         // which the case would not test what it is about.
         ASSERT_EQ(0x7FFFFFFFL, f.Sample(distant));
         CStream* s = f.Clip(1, {100, distant - 10});
         CTrkEvtSelection* sel = f.Selection({1});
         sel->SetTickRange(0, distant);
         ASSERT_EQ(1, sel->SelectTrack(1, 1));
         ASSERT_NE(nullptr, sel->GetEvtSel(s));
         // Both notes lie in 0..10000000 by their ticks, the later one at 9999990, so the whole
         // clip must be marked.
         EXPECT_EQ(1, sel->GetEvtSel(s)->CoversWholeStream());
     }},
    {"WholeTracksAloneLeaveTheSelectionEmpty",
     [](SelectionSong& f) {
         // Brings track 4 into being without any clip on it.
         f.Track(4);
         CTrkEvtSelection* sel = f.Selection({4});
         ASSERT_EQ(1, sel->SelectTrack(4, 1));
         // IsEmpty speaks of events only. A caller that also acts on whole tracks has to ask
         // HasTracks as well.
         EXPECT_EQ(1, sel->IsEmpty());
         EXPECT_EQ(1, sel->HasTracks());
         EXPECT_EQ(1, sel->IsTrackSelected(4));
     }},
    {"ARemovedTrackLeavesTheWalk",
     [](SelectionSong& f) {
         f.Clip(1, {10});
         CStream* gone = f.Clip(2, {10});
         CTrkEvtSelection* sel = f.Selection({1, 2});
         ASSERT_EQ(1, sel->SelectTrack(1, 1));
         ASSERT_EQ(1, sel->SelectTrack(2, 1));
         // The first call drops the track and the entry of its clip and returns 1; the second
         // finds nothing to drop and returns 0. This comes before the track is destroyed, so the
         // walk below has no pointer to it left.
         EXPECT_EQ(1, sel->RemoveTrack(2));
         EXPECT_EQ(0, sel->RemoveTrack(2));
         EXPECT_EQ(nullptr, sel->GetEvtSel(gone));
         CTrack::Destroy(f.Track(2));
         TrackRecorder walk;
         EXPECT_EQ(1, sel->ForEachTrack(&walk));
         EXPECT_EQ((std::vector<int>{1}), walk.numbers);
     }},
    {"ADestroyedStreamTakesItsEntryAlong",
     [](SelectionSong& f) {
         CStream* keep = f.Clip(1, {10});
         CStream* gone = f.Clip(1, {20});
         CTrkEvtSelection* sel = f.Selection({1});
         ASSERT_EQ(1, sel->SelectStream(gone));
         ASSERT_EQ(1, sel->SelectStream(keep));
         // The selection is not told by the test; it has to notice the end of the stream and drop
         // the entry itself. Otherwise the walk below would reach into a destroyed stream.
         CStream::Destroy(gone);
         ASSERT_EQ(1, sel->GetStreamEntryCount());
         EXPECT_EQ(keep, sel->GetStreamAt(0));
         EventCounter walk;
         EXPECT_EQ(1, sel->ForEachEvent(&walk, 0));
         EXPECT_EQ((std::vector<long>{10}), walk.times);
     }},
    {"StreamWalkSkipsClipsWithoutSelectedEvents",
     [](SelectionSong& f) {
         CStream* chosen = f.Clip(1, {10});
         f.Clip(1, {20});
         CStream* empty = f.Clip(1, {});
         CTrkEvtSelection* sel = f.Selection({1});
         // Gives the clips of the track entries with no events marked, so the walk has unselected
         // clips to pass over.
         sel->CreateEntriesForScope();
         ASSERT_EQ(1, sel->SelectEvent(chosen, 0));
         struct : IForEachStream
         {
             int Visit(CSelection*, CStream* s) override
             {
                 seen.push_back(s);
                 return VisitNext;
             }
             std::vector<CStream*> seen;
         } walk;
         EXPECT_EQ(1, sel->ForEachStream(&walk, 0));
         // The clip with the event at 20 is skipped because it has events and none is selected.
         // The clip without events has nothing that could be selected, and is visited all the
         // same.
         ASSERT_EQ(2u, walk.seen.size());
         // Looked up with find, so the case does not depend on the order in which the clips are
         // visited.
         EXPECT_NE(walk.seen.end(), std::find(walk.seen.begin(), walk.seen.end(), chosen));
         EXPECT_NE(walk.seen.end(), std::find(walk.seen.begin(), walk.seen.end(), empty));
     }},
    {"AStopEndsTheWalkWithFailure",
     [](SelectionSong& f) {
         CStream* s = f.Clip(1, {10, 20, 30});
         CTrkEvtSelection* sel = f.Selection({1});
         ASSERT_EQ(1, sel->SelectStream(s));
         struct : IForEachEvent
         {
             // The count goes up before the comparison, so the second visit stops the walk and the
             // event at 30 is not reached.
             int Visit(CSelection*, CStream*, int index) override { return ++visits == 2 ? VisitStop : VisitNext; }
             int visits = 0;
         } stopper;
         // A walk that runs to its end returns 1; the 0 lets the caller tell that a visitor broke
         // it off.
         EXPECT_EQ(0, sel->ForEachEvent(&stopper, 0));
         EXPECT_EQ(2, stopper.visits);
     }},
};

// Test names and failure messages show the case's name.
void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

// The song fixture supplies the test class and WithParamInterface adds GetParam, so the same
// fixture can also serve tests without parameters.
class SelectionCases : public SelectionSong, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(SelectionCases, Behaves)
{
    // GoogleTest builds a new fixture object for each case, so no case sees the fixture members of
    // another. The case gets it as a plain SelectionSong and can use its public members only.
    GetParam().run(*this);
}

// The last argument names each test after its case instead of by its index in the table.
INSTANTIATE_TEST_SUITE_P(TrkEvtSelection, SelectionCases, ::testing::ValuesIn(kSelectionCases),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });
} // namespace
