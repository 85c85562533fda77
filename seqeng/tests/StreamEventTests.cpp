// A single stream: growth, relative times and offsets, search, sort,
// notifications, lifetime and properties.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <tuple>
#include <vector>

#include "StreamTestHost.h"

using namespace StreamTest;

namespace
{
// Exercises a stream through creation, growth, edits, searches, sorting, merging and bulk removal,
// and checks the state read back after each step. A stream keeps a time offset and stores its
// events relative to it, so GetAt answers in absolute time while GetRefAt shows the stored,
// relative event. Linked siblings appear where an edit through one stream must also be right for
// the others that share its events. Streams made with RecordInTrack sit in a fake track's list and
// are destroyed with that track; takes are not listed and must be destroyed by the test.
class StreamEvents : public StreamFixture
{
};
}

TEST_F(StreamEvents, ArrayGrowsAndShrinksInStepsOf256UnlessAutoShrinkIsOff)
{
    // Both modes follow the same steps and differ only at the removal, which shows that the mode
    // affects giving room back and not taking it.
    for (CStream::EAutoShrink mode : {CStream::AutoShrinkOn, CStream::AutoShrinkOff})
    {
        CStream* s = CStream::Create(AsTrack(&track), 1, CStream::RecordInTrack);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(256, s->GetCapacity());
        s->SetAutoShrink(mode);
        // The capacity stays above the count: 255 events still fit in 256, but the 256th makes it
        // (256 + 256) / 256 * 256 = 512, although 256 slots would have held it.
        for (int i = 0; i < 255; ++i)
            ASSERT_TRUE(s->Append(NoteAt(i)));
        EXPECT_EQ(256, s->GetCapacity());
        ASSERT_TRUE(s->Append(NoteAt(255)));
        EXPECT_EQ(512, s->GetCapacity());
        s->RemoveAt(255, 1);
        EXPECT_EQ(255, s->GetLength());
        // With 255 events left the count calls for 256 again. Only the stream with auto-shrink on
        // follows it down; the other stays at 512.
        EXPECT_EQ(mode == CStream::AutoShrinkOn ? 256 : 512, s->GetCapacity());
        // Turning auto-shrink on trims at once, without waiting for the next edit, so both modes
        // end at 256.
        s->SetAutoShrink(CStream::AutoShrinkOn);
        EXPECT_EQ(256, s->GetCapacity());
        CStream::Destroy(s);
    }
}

TEST_F(StreamEvents, AStreamFilledEventByEventMovesItsArrayAFewTimesOnly)
{
    // The capacity keeps its steps of 256 while the block under it grows by
    // half again at least, so 100,000 appends move the events about 15 times
    // rather than once a step.
    CStream* s = CStream::Create(AsTrack(&track), 1, CStream::RecordInTrack);
    ASSERT_NE(nullptr, s);
    // Starts at null, so the first append counts as a move too.
    const CEvent* array = nullptr;
    int moves = 0;
    for (int i = 0; i < 100000; ++i)
    {
        ASSERT_TRUE(s->Append(NoteAt(i)));
        // The address of event 0 identifies the block. Appending never changes which event is
        // first, so a new address means the whole array moved.
        const CEvent* first = &s->GetRefAt(0, nullptr);
        if (first != array)
        {
            ++moves;
            array = first;
        }
        // 997 is no multiple of 256, so the samples fall at different places within a step. At i =
        // 997 there are 998 events, and (998 + 256) / 256 * 256 gives 1024.
        if (i % 997 == 0)
        {
            ASSERT_EQ((i + 1 + 256) / 256 * 256, s->GetCapacity()) << i;
        }
    }
    // The bound leaves some slack over the expected 15 or so, yet is far below the roughly 390
    // moves that one per step of 256 would take.
    EXPECT_LE(moves, 20);
    // Emptied, it gives the room back: the capacity and the block both.
    s->RemoveAll();
    EXPECT_EQ(256, s->GetCapacity());
    // A stream that gave its block back must still accept events and place the first one at its
    // own time.
    ASSERT_TRUE(s->Append(NoteAt(5)));
    EXPECT_EQ(5, s->GetAt(0).GetTime());
    CStream::Destroy(s);
}

TEST_F(StreamEvents, ALargeFreedArrayIsUsedAgainWithNothingOfItsEventsLeft)
{
    // Arrays of this size are kept when freed and given to the next array
    // that fits: the new stream reads zeros beyond its events, and a stream
    // that grows into a kept block keeps its own events. The streams keep
    // the room they are made with, as the file readers' streams do.
    auto isZero = [](const CEvent& slot) {
        // All bytes of the slot are compared, so a leftover in a member without an accessor, or in
        // padding, is caught as well.
        static const unsigned char zeros[sizeof(CEvent)] = {};
        return std::memcmp(&slot, zeros, sizeof(CEvent)) == 0;
    };
    const int large = 40000;
    CStream* first = CStream::Create(AsTrack(&track), large, CStream::RecordInTrack);
    ASSERT_NE(nullptr, first);
    first->SetAutoShrink(CStream::AutoShrinkOff);
    for (int i = 0; i < large; ++i)
        ASSERT_TRUE(first->Append(NoteAt(i)));
    // Kept for its address alone: the array is freed by the next call, and the pointer is compared
    // later but never read through.
    const CEvent* firstArray = &first->GetRefAt(0, nullptr);
    CStream::Destroy(first);

    CStream* second = CStream::Create(AsTrack(&track), large, CStream::RecordInTrack);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(firstArray, &second->GetRefAt(0, nullptr)) << "the freed array was not used again";
    second->SetAutoShrink(CStream::AutoShrinkOff);
    // The stream is still empty here, so this reads the slots up to the capacity rather than the
    // length. It has to come before the appends, which would overwrite the slots under test.
    for (int i = 0; i < second->GetCapacity(); ++i)
        ASSERT_TRUE(isZero(second->GetRefAt(i, nullptr))) << i;
    for (int i = 0; i < large; ++i)
        ASSERT_TRUE(second->Append(NoteAt(i)));
    // Frees the block a second time, now filled with events, so that the third stream can meet it
    // while growing instead of while being created.
    CStream::Destroy(second);

    // Small enough to start in a smaller array of its own, so the later Reserve has events to
    // carry across.
    const int grown = 20000;
    CStream* third = CStream::Create(AsTrack(&track), grown, CStream::RecordInTrack);
    ASSERT_NE(nullptr, third);
    for (int i = 0; i < grown; ++i)
        ASSERT_TRUE(third->Append(NoteAt(i)));
    third->SetAutoShrink(CStream::AutoShrinkOff);
    // 39,999 and 40,000 round up to the same capacity, 157 * 256 = 40,192, so the growth asks for
    // just the size that was freed.
    ASSERT_TRUE(third->Reserve(large - 1));
    EXPECT_EQ(firstArray, &third->GetRefAt(0, nullptr)) << "the growth did not take the freed array";
    for (int i = 0; i < grown; ++i)
        ASSERT_EQ(i, third->GetAt(i).GetTime()) << i;
    // The slots from 20,000 on held the second stream's events, so growing into a kept block has
    // to clear everything past the events it copies.
    for (int i = grown; i < third->GetCapacity(); ++i)
        ASSERT_TRUE(isZero(third->GetRefAt(i, nullptr))) << i;
    CStream::Destroy(third);
}

TEST_F(StreamEvents, CreateHintRoundsUpToTheNextMultipleOf256)
{
    // The rounding is (hint + 256) / 256 * 256, so a hint already on a multiple moves to the next
    // one: 255 gives 256, but 256 gives 512. A hint of 0 still gets a full step.
    const struct
    {
        int hint;
        int capacity;
    } cases[] = {{0, 256}, {1, 256}, {255, 256}, {256, 512}, {1000, 1024}};
    for (const auto& c : cases)
    {
        CStream* s = CStream::Create(AsTrack(&track), c.hint, CStream::RecordTake);
        EXPECT_EQ(c.capacity, s->GetCapacity()) << c.hint;
        // A take is not in the track's list, so the fixture would not destroy it.
        CStream::Destroy(s);
    }
}

TEST_F(StreamEvents, ReservedRoomHoldsWhileAutoShrinkIsOffAndEndsAtTheCapacityOfTheCount)
{
    CStream* s = CStream::Create(AsTrack(&track), 1, CStream::RecordInTrack);
    ASSERT_NE(nullptr, s);
    // Has to be off before the reservation: with auto-shrink on, the capacity follows the count,
    // and an empty stream needs only 256.
    s->SetAutoShrink(CStream::AutoShrinkOff);
    ASSERT_TRUE(s->Reserve(1000));
    EXPECT_EQ(1024, s->GetCapacity());
    EXPECT_TRUE(s->Reserve(10)) << "a larger capacity stays";
    EXPECT_EQ(1024, s->GetCapacity());
    // The reserved 1024 covers all 1000 appends, so the capacity must neither grow nor fall back
    // to what the smaller count would need.
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_TRUE(s->Append(NoteAt(i)));
        ASSERT_EQ(1024, s->GetCapacity()) << i;
    }
    // 1000 events call for 1024 by themselves, so turning auto-shrink on finds nothing to trim.
    s->SetAutoShrink(CStream::AutoShrinkOn);
    EXPECT_EQ(1024, s->GetCapacity());
    EXPECT_EQ(1000, s->GetLength());

    // A negative count is refused, and so is one that cannot be rounded up to the next step within
    // an int. A refused call leaves the capacity as it was.
    for (int n : {-1, INT_MAX})
    {
        EXPECT_FALSE(s->Reserve(n)) << n;
        EXPECT_EQ(1024, s->GetCapacity());
    }
    CStream::Destroy(s);
}

TEST_F(StreamEvents, FirstInsertIntoEmptyStreamMovesTheOffsetToTheEvent)
{
    CStream* s = NewStream(track, {});
    // An empty stream has no event to fix its start, so the offset simply takes the given time.
    s->SetStartTime(960);
    EXPECT_EQ(960, s->GetTimeOffset());
    // The first event sets the start: the offset drops from 960 to 480 and the event is stored at
    // 0, so that offset plus stored time is still 480.
    ASSERT_TRUE(s->InsertAt(0, NoteAt(480)));
    EXPECT_EQ(480, s->GetTimeOffset());
    EXPECT_EQ(0, s->GetRefAt(0, nullptr).GetTime());
    EXPECT_EQ(480, s->GetAt(0).GetTime());
}

TEST_F(StreamEvents, RemovingTheFirstEventKeepsAbsoluteTimesOfAllSiblings)
{
    CStream* a = NewStream(track, {100, 150, 300});
    CStream* b = a->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
    // The sibling shares the stored times 0, 50 and 200 but starts at 1000, so its events read
    // 1000, 1050 and 1200.
    b->SetStartTime(1000);
    // The new first event was stored at 50. It becomes 0, and 50 is added to the offset of every
    // sibling: 100 becomes 150 and 1000 becomes 1050. Adjusting only the edited stream would move
    // the sibling's events 50 earlier.
    a->RemoveAt(0, 1);
    EXPECT_EQ(150, a->GetTimeOffset());
    EXPECT_EQ(1050, b->GetTimeOffset());
    EXPECT_EQ(0, a->GetRefAt(0, nullptr).GetTime());
    EXPECT_EQ((std::vector<long>{150, 300}), TimesOf(a));
    EXPECT_EQ((std::vector<long>{1050, 1200}), TimesOf(b));
}

TEST_F(StreamEvents, IndexForTimeOverEqualTimes)
{
    CStream* s = NewStream(track, {0, 10, 10, 10, 20});
    // GE finds the first event at or after the time, GT the first one after it. The three events
    // at 10 occupy indexes 1 to 3, hence 1 and 4. A time past the last event gives the length, 5,
    // which is a valid insert position but not an event.
    const struct
    {
        long t;
        int ge;
        int gt;
    } cases[] = {{10, 1, 4}, {-5, 0, 0}, {0, 0, 1}, {5, 1, 1}, {20, 4, 5}, {25, 5, 5}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.ge, s->IndexForTimeGE(c.t)) << c.t;
        EXPECT_EQ(c.gt, s->IndexForTimeGT(c.t)) << c.t;
    }
    // The same answers in absolute time after the stream moves.
    s->SetStartTime(1000);
    EXPECT_EQ(1, s->IndexForTimeGE(1010));
    EXPECT_EQ(4, s->IndexForTimeGT(1010));
}

TEST_F(StreamEvents, SortOrdersByTimeAndReportsEachExchangeToEverySibling)
{
    // Inserted out of order on purpose: InsertAt puts events where it is told.
    CStream* a = NewStream(track, {});
    // Each key goes with its time, so the key order afterwards shows that whole events moved and
    // not just their times.
    a->InsertAt(0, NoteAt(30, 3));
    a->InsertAt(1, NoteAt(10, 1));
    a->InsertAt(2, NoteAt(20, 2));
    ASSERT_EQ((std::vector<long>{30, 10, 20}), TimesOf(a));
    CStream* b = a->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
    // The sinks are attached after the events are in place, so they record the exchanges of the
    // sort and nothing else.
    RecordingSink sinkA, sinkB;
    a->AdviseEvents(&sinkA);
    b->AdviseEvents(&sinkB);
    a->TemporalSort();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), KeysOf(a));
    EXPECT_EQ((std::vector<long>{10, 20, 30}), TimesOf(a));
    ASSERT_FALSE(sinkA.calls.empty());
    EXPECT_EQ(sinkA.calls, sinkB.calls);
    // The number and sequence of exchanges are left open. What is fixed is that each is reported
    // with the lower index first and that both siblings hear the same list.
    for (const auto& call : sinkA.calls)
    {
        EXPECT_EQ('S', std::get<0>(call));
        EXPECT_LT(std::get<1>(call), std::get<2>(call));
    }
}

TEST_F(StreamEvents, InsertAppendAndRemoveReportToEventSinks)
{
    CStream* s = NewStream(track, {});
    RecordingSink sink;
    ASSERT_TRUE(s->AdviseEvents(&sink));
    // A sink can be registered once; the repeat is refused, and the expected list below holds each
    // edit a single time.
    EXPECT_FALSE(s->AdviseEvents(&sink));
    // The last argument inserts the note twice, which is reported as one call with a count of 2.
    s->InsertAt(0, NoteAt(10), 2);
    s->Append(NoteAt(20));
    s->RemoveAt(1, 1);
    s->RemoveAll();
    // Append is reported as an insert at the old length, 2. RemoveAll is reported as a removal
    // from 0 of the two events still there, not of the three there once were.
    const std::vector<std::tuple<char, int, int>> expected = {
        {'I', 0, 2}, {'I', 2, 1}, {'R', 1, 1}, {'R', 0, 2}};
    EXPECT_EQ(expected, sink.calls);
    // Four edits have to invalidate the track's length at least four times; extra calls are
    // harmless, so the count is not exact.
    EXPECT_GE(track.lengthInvalidations, 4);
}

TEST_F(StreamEvents, GetAtIsADeepCopyAndGetRefAtIsTheStoredEvent)
{
    CStream* s = NewStream(track, {});
    CEvent text(CEvent::Text, "first");
    text.SetTime(50);
    // The insert at 50 moves the offset from 40 to 50, so the stored time is 0 and GetAt has to
    // add the offset to answer 50.
    s->SetStartTime(40);
    ASSERT_TRUE(s->InsertAt(0, text));
    CEvent copy = s->GetAt(0);
    EXPECT_EQ(50, copy.GetTime());
    copy.SetText("changed");
    EXPECT_STREQ("first", s->GetRefAt(0, nullptr).GetText());
    // Different pointers show that the copy owns its text buffer. With a shared one, changing or
    // destroying the copy would affect the stored event.
    EXPECT_NE(copy.GetText(), s->GetRefAt(0, nullptr).GetText());
}

TEST_F(StreamEvents, MergeFromPutsEventsAfterEqualTimesInSourceOrder)
{
    CStream* dst = NewStream(track, {0, 100, 200});
    CStream* src = NewStream(track2, {});
    src->Append(NoteAt(90, 1));
    src->Append(NoteAt(90, 2));
    src->Append(NoteAt(500, 3));
    // Takes the first 2 source events and moves them by 10, so both land at 100, behind the event
    // already there. The third, at 500, is left out. The existing notes have key 60, which tells
    // them from keys 1 and 2.
    ASSERT_TRUE(dst->MergeFrom(*src, 2, 10));
    EXPECT_EQ((std::vector<long>{0, 100, 100, 100, 200}), TimesOf(dst));
    EXPECT_EQ((std::vector<int>{60, 60, 1, 2, 60}), KeysOf(dst));
    // A stream cannot be merged into itself.
    EXPECT_FALSE(dst->MergeFrom(*dst, 1, 0));
}

TEST_F(StreamEvents, TimeShiftMovesLaterEventsOrTheWholeStream)
{
    CStream* s = NewStream(track, {100, 200, 300});
    s->TimeShift(200, 50);
    EXPECT_EQ((std::vector<long>{100, 250, 350}), TimesOf(s));
    // A shift that reaches the first event moves everything, by 20 here, and the distances between
    // events stay the same.
    s->TimeShift(0, 20);
    EXPECT_EQ((std::vector<long>{120, 270, 370}), TimesOf(s));
    // A move earlier past an earlier event re-sorts.
    s->TimeShift(300, -200);
    EXPECT_EQ((std::vector<long>{120, 170, 270}), TimesOf(s));
}

TEST_F(StreamEvents, EndTimeIsTheLatestNoteEnd)
{
    CStream* s = NewStream(track, {100, 200});
    // The long note ends at 150 + 500 = 650, well after the last event starts at 200. Taking the
    // end from the last event alone would miss it.
    CEvent longNote = NoteAt(150);
    longNote.SetDur(500);
    s->InsertAt(1, longNote);
    EXPECT_EQ(650, s->GetEndTime());
    // Moving the start from 100 to 1100 adds 1000 to the end and to the last event's start as
    // well.
    s->SetStartTime(1100);
    EXPECT_EQ(1650, s->GetEndTime());
    EXPECT_EQ(1100, s->GetStartTime());
    EXPECT_EQ(1200, s->GetLastEventStartTime());
}

TEST_F(StreamEvents, CreateCopyRefusesOtherPropsAndTakes)
{
    CStream* inTrack = NewStream(track, {10});
    CStream* take = CStream::Create(AsTrack(&track), 1, CStream::RecordTake);
    // A property choice other than CopyPropsAll is refused, and so is copying a take, whatever the
    // choice.
    EXPECT_EQ(nullptr, inTrack->CreateCopy(AsTrack(&track2), CStream::CopyEventsCopy, static_cast<CStream::ECopyProps>(0)));
    EXPECT_EQ(nullptr, take->CreateCopy(AsTrack(&track2), CStream::CopyEventsCopy, CStream::CopyPropsAll));
    // A refused copy must not leave a stream behind in the target track.
    EXPECT_EQ(0, track2.streams.GetCount());
    CStream::Destroy(take);
}

TEST_F(StreamEvents, SetIsRecordStreamAppendsATakeToItsTrackOnce)
{
    CStream* take = CStream::Create(AsTrack(&track), 1, CStream::RecordTake);
    EXPECT_EQ(0, track.streams.GetCount());
    take->SetIsRecordStream(CStream::RecordInTrack);
    // The second call finds the stream already in the track. Listing it again would make the track
    // destroy it twice.
    take->SetIsRecordStream(CStream::RecordInTrack);
    EXPECT_EQ(1, track.streams.GetCount());
    EXPECT_EQ(CStream::RecordInTrack, take->GetIsRecordStream());
}

namespace
{
// Calls back into the stream that is notifying it and keeps the answers, which must be read after
// the stream is gone.
struct ReentrantSink : IStreamAdviseSink
{
    void OnStreamDestroy(CStream* s) override
    {
        adviseResult = s->Advise(this);
        unadviseResult = s->Unadvise(this);
        ++calls;
    }
    // Starts at -1, which is neither TRUE nor FALSE, so a callback that never ran cannot pass for
    // a refusal.
    BOOL adviseResult = -1;
    BOOL unadviseResult = -1;
    int calls = 0;
};
}

TEST_F(StreamEvents, AdviseDuringDestroyNotificationIsRefused)
{
    CStream* s = NewStream(track, {10});
    ReentrantSink sink;
    ASSERT_TRUE(s->Advise(&sink));
    CStream::Destroy(s);
    EXPECT_EQ(1, sink.calls);
    EXPECT_EQ(0, sink.adviseResult);
    // Removal is refused as well as adding, so the list of sinks stays unchanged while the stream
    // walks through it.
    EXPECT_EQ(0, sink.unadviseResult);
    EXPECT_EQ(0, track.streams.GetCount());
}

TEST_F(StreamEvents, NewStreamHasEmptyNameAndColourAllBits)
{
    CStream* s = NewStream(track, {});
    EXPECT_STREQ("", s->GetName());
    EXPECT_EQ(0xFFFFFFFFu, s->GetColor());
    s->SetName("Verse");
    // A linked stream shows the name given to the stream it was made from, not the empty default.
    CStream* linked = s->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
    EXPECT_STREQ("Verse", linked->GetName());
}

TEST_F(StreamEvents, RemoveSortedLeavesWhatRemoveAtOfEachFromTheLastLeaves)
{
    // Scattered, one block, both ends, a single event, all but one: each
    // removal at once against the same events taken out one at a time,
    // through a stream and its linked sibling that starts elsewhere.
    const std::vector<std::vector<int>> cases = {
        {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 17, 18, 19},
        {0, 19}, {7}, {2, 3, 10, 11, 12, 19}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}};
    for (const auto& indexes : cases)
    {
        // Two identical pairs, each a stream and its linked sibling: one loses the events in one
        // call, the other one by one, and everything readable must then agree.
        CStream* batch[2] = {NewStream(track, {}), nullptr};
        CStream* single[2] = {NewStream(track, {}), nullptr};
        for (CStream* s : {batch[0], single[0]})
        {
            s->SetStartTime(100);
            for (int i = 0; i < 20; ++i)
                ASSERT_TRUE(s->Append(NoteAt(100 + 10 * i, i)));
        }
        batch[1] = batch[0]->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
        single[1] = single[0]->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
        batch[1]->SetStartTime(5000);
        single[1]->SetStartTime(5000);

        batch[0]->RemoveSorted(indexes.data(), static_cast<int>(indexes.size()));
        // Goes backwards because a removal moves later events down: taking out 1 first would make
        // index 3 name what had been event 4.
        for (auto i = indexes.rbegin(); i != indexes.rend(); ++i)
            single[0]->RemoveAt(*i);

        // Index 0 is the edited stream and 1 its sibling. Cases that remove event 0 also check the
        // offsets: with 0, 1 and 2 gone, the starts 100 and 5000 become 130 and 5030.
        for (int s = 0; s < 2; ++s)
        {
            EXPECT_EQ(single[s]->GetLength(), batch[s]->GetLength());
            EXPECT_EQ(TimesOf(single[s]), TimesOf(batch[s]));
            EXPECT_EQ(KeysOf(single[s]), KeysOf(batch[s]));
            EXPECT_EQ(single[s]->GetTimeOffset(), batch[s]->GetTimeOffset());
            EXPECT_EQ(single[s]->GetCapacity(), batch[s]->GetCapacity());
            EXPECT_EQ(single[s]->GetStartTime(), batch[s]->GetStartTime());
            EXPECT_EQ(single[s]->GetEndTime(), batch[s]->GetEndTime());
        }
        // The kept events are those not named, in their order.
        std::vector<int> keys;
        // Keys were set to the original indexes, so the survivors can be named directly. k
        // advances through the ascending list alongside i; for {0, 19} the keys 1 to 18 remain.
        for (int i = 0, k = 0; i < 20; ++i)
            if (k < static_cast<int>(indexes.size()) && indexes[k] == i)
                ++k;
            else
                keys.push_back(i);
        EXPECT_EQ(keys, KeysOf(batch[0]));
    }
}

TEST_F(StreamEvents, RemoveSortedReportsItsRunsFromTheLastToEverySibling)
{
    // A sink that does not take the removal at once hears each run of
    // consecutive indexes through OnRemoveAt, from the last run back.
    CStream* a = NewStream(track, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    CStream* b = a->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
    RecordingSink sinkA, sinkB;
    a->AdviseEvents(&sinkA);
    b->AdviseEvents(&sinkB);
    // Building the stream has already raised the counter, so only the increase from here on
    // counts.
    const int lengthInvalidations = track.lengthInvalidations;
    const int indexes[] = {0, 1, 4, 6, 7, 9};
    a->RemoveSorted(indexes, 6);
    // The six indexes form the runs 0-1, 4, 6-7 and 9. Reported from the back, each run's index is
    // still right for a listener that removes the runs one after another.
    const std::vector<std::tuple<char, int, int>> expected = {{'R', 9, 1}, {'R', 6, 2}, {'R', 4, 1}, {'R', 0, 2}};
    EXPECT_EQ(expected, sinkA.calls);
    EXPECT_EQ(expected, sinkB.calls);
    EXPECT_EQ((std::vector<long>{20, 30, 50, 80}), TimesOf(a));
    EXPECT_GT(track.lengthInvalidations, lengthInvalidations);
    // Nothing named, nothing done.
    a->RemoveSorted(indexes, 0);
    EXPECT_EQ(expected, sinkA.calls);
    EXPECT_EQ(4, a->GetLength());
}

TEST_F(StreamEvents, RemoveSortedGivesASiblingOfAnotherSongItsOwnEvents)
{
    CStream* a = NewStream(track, {0, 10, 20, 30});
    CStream* other = a->CreateCopy(AsTrack(&otherTrack), CStream::CopyEventsLink, CStream::CopyPropsAll);
    const int indexes[] = {1, 2};
    a->RemoveSorted(indexes, 2);
    EXPECT_EQ((std::vector<long>{0, 30}), TimesOf(a));
    EXPECT_EQ((std::vector<long>{0, 10, 20, 30}), TimesOf(other));
    // Different ids confirm that the two songs no longer share a store.
    EXPECT_NE(a->GetEventsUID(), other->GetEventsUID());
}

TEST_F(StreamEvents, RemoveSortedLeavesTheArrayOfAnotherSongWhereItIs)
{
    // An undo snapshot's copy shares the events of the song's clip: the
    // removal gives the copy and its linked sibling of the same song a new
    // array of the events that stay, while the song's clip keeps its array,
    // unmoved and unheard of, to play on and to be swapped back by Undo.
    CStream* a = NewStream(track, {0, 10, 20, 30, 40, 50});
    CStream* b = a->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
    b->SetStartTime(5000);
    CStream* other = a->CreateCopy(AsTrack(&otherTrack), CStream::CopyEventsLink, CStream::CopyPropsAll);
    // The id and the array's address are noted before the edit, since equal contents alone would
    // not show that the clip kept its own array.
    const uint32_t otherStore = other->GetEventsUID();
    const CEvent* otherEvents = other->GetStoredEvents();
    RecordingSink sinkA, sinkB, sinkOther;
    a->AdviseEvents(&sinkA);
    b->AdviseEvents(&sinkB);
    other->AdviseEvents(&sinkOther);

    const int indexes[] = {0, 2, 3};
    a->RemoveSorted(indexes, 3);
    EXPECT_EQ((std::vector<long>{10, 40, 50}), TimesOf(a));
    EXPECT_EQ((std::vector<long>{5010, 5040, 5050}), TimesOf(b));
    EXPECT_EQ(a->GetEventsUID(), b->GetEventsUID());
    EXPECT_EQ((std::vector<long>{0, 10, 20, 30, 40, 50}), TimesOf(other));
    EXPECT_EQ(otherStore, other->GetEventsUID());
    EXPECT_EQ(otherEvents, other->GetStoredEvents());
    EXPECT_TRUE(sinkOther.calls.empty());
    // Indexes 0, 2 and 3 form two runs, 2-3 and 0, and both streams of the edited song hear them
    // even though their events now live in a new array.
    const std::vector<std::tuple<char, int, int>> expected = {{'R', 2, 2}, {'R', 0, 1}};
    EXPECT_EQ(expected, sinkA.calls);
    EXPECT_EQ(expected, sinkB.calls);
    EXPECT_EQ(256, a->GetCapacity());
    // The sinks are locals and end before the fixture's tracks destroy the streams, so they are
    // detached first.
    a->UnadviseEvents(&sinkA);
    b->UnadviseEvents(&sinkB);
    other->UnadviseEvents(&sinkOther);
}

TEST_F(StreamEvents, RemoveSortedOfHalfAMillionScatteredEventsKeepsTheOthersInOrder)
{
    // Every other event of 1,000,000 at once (bench_cut_paste measures how
    // long it takes): the odd times stay, in order.
    const int n = 1000000;
    CStream* s = CStream::Create(AsTrack(&track), n, CStream::RecordInTrack);
    ASSERT_NE(nullptr, s);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(s->BulkAppend(NoteAt(i, i % 128)));
    // Closes the run of bulk appends before the stream is used in other ways.
    s->EndBulkAppend();
    std::vector<int> indexes;
    for (int i = 0; i < n; i += 2)
        indexes.push_back(i);
    s->RemoveSorted(indexes.data(), static_cast<int>(indexes.size()));
    ASSERT_EQ(n / 2, s->GetLength());
    // Survivor i was event 2 * i + 1, and events were appended at times equal to their indexes, so
    // a lost or misplaced event shows at its position.
    for (int i = 0; i < n / 2; ++i)
        ASSERT_EQ(2 * i + 1, s->GetAt(i).GetTime()) << "event " << i;
}
