// A loader's runs of appends: the same events as appending one by one, the
// observers and the track told when a run ends, and the lock given back at
// the run's end so that a reader on another thread gets the stream.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <tuple>
#include <vector>

#include "StreamTestHost.h"

using namespace StreamTest;

namespace
{
class StreamBulkAppend : public StreamFixture
{
};

CEvent TextAt(long time, const char* text)
{
    CEvent event(CEvent::Text, text);
    event.SetTime(time);
    return event;
}

CEvent ClipAt(long time)
{
    CEvent event(CEvent::Wave);
    event.SetTime(time);
    return event;
}

// What a stream holds, byte for byte where the event owns nothing.
struct Contents
{
    long offset;
    int capacity;
    int audio;
    std::vector<long> times;
    std::vector<int> types;
    std::vector<std::string> texts;
};

Contents ContentsOf(const CStream* s)
{
    Contents c{s->GetTimeOffset(), s->GetCapacity(), s->GetAudEventCount(), {}, {}, {}};
    for (int i = 0; i < s->GetLength(); ++i)
    {
        long time;
        const CEvent& event = s->GetRefAt(i, &time);
        c.times.push_back(time);
        c.types.push_back(event.GetType());
        c.texts.push_back(event.GetText());
    }
    return c;
}
}

TEST_F(StreamBulkAppend, GivesTheSameStreamAsAppendingOneByOne)
{
    struct Case
    {
        const char* name;
        std::function<std::vector<CEvent>()> events;
    };
    const Case cases[] = {
        {"notes in time order", [] { return std::vector<CEvent>{NoteAt(10), NoteAt(20, 61), NoteAt(20, 62)}; }},
        {"a text among notes", [] { return std::vector<CEvent>{NoteAt(0), TextAt(5, "verse"), NoteAt(9)}; }},
        {"an event before the first", [] { return std::vector<CEvent>{NoteAt(100), NoteAt(120), NoteAt(40)}; }},
        {"an audio clip", [] { return std::vector<CEvent>{NoteAt(0), ClipAt(30), NoteAt(60)}; }},
        {"past the array's step",
         [] {
             std::vector<CEvent> events;
             for (int i = 0; i < 700; ++i)
                 events.push_back(NoteAt(i, i % 128));
             return events;
         }},
    };
    for (const Case& c : cases)
    {
        CStream* one = CStream::Create(AsTrack(&track), 1, CStream::RecordInTrack);
        CStream* bulk = CStream::Create(AsTrack(&track2), 1, CStream::RecordInTrack);
        ASSERT_TRUE(one && bulk);
        for (const CEvent& event : c.events())
            ASSERT_TRUE(one->Append(event)) << c.name;
        const int clipsBefore = Clips().added;
        for (const CEvent& event : c.events())
            ASSERT_TRUE(bulk->BulkAppend(event)) << c.name;
        bulk->EndBulkAppend();
        const Contents a = ContentsOf(one);
        const Contents b = ContentsOf(bulk);
        EXPECT_EQ(a.offset, b.offset) << c.name;
        EXPECT_EQ(a.capacity, b.capacity) << c.name;
        EXPECT_EQ(a.audio, b.audio) << c.name;
        EXPECT_EQ(a.audio, Clips().added - clipsBefore) << c.name;
        EXPECT_EQ(a.times, b.times) << c.name;
        EXPECT_EQ(a.types, b.types) << c.name;
        EXPECT_EQ(a.texts, b.texts) << c.name;
        EXPECT_EQ(one->GetEndTime(), bulk->GetEndTime()) << c.name;
        CStream::Destroy(one);
        CStream::Destroy(bulk);
    }
}

TEST_F(StreamBulkAppend, ObserversAndTheTrackHearOfARunWhenItEnds)
{
    // The run ends at EndBulkAppend or at the next other change, which then
    // goes ahead as usual.
    struct Case
    {
        const char* name;
        std::function<void(CStream*)> end;
        std::vector<std::tuple<char, int, int>> after;
    };
    const Case cases[] = {
        {"its end", [](CStream* s) { s->EndBulkAppend(); }, {}},
        {"a removal", [](CStream* s) { s->RemoveAt(0); }, {std::make_tuple('R', 0, 1)}},
        {"an insert before the end", [](CStream* s) { s->InsertAt(1, NoteAt(15)); }, {std::make_tuple('I', 1, 1)}},
        {"more room", [](CStream* s) { s->Reserve(5000); }, {}},
        {"auto-shrink", [](CStream* s) { s->SetAutoShrink(CStream::AutoShrinkOn); }, {}},
        {"a sort", [](CStream* s) { s->TemporalSort(); }, {}},
    };
    for (const Case& c : cases)
    {
        CStream* s = CStream::Create(AsTrack(&track), 1, CStream::RecordInTrack);
        ASSERT_NE(nullptr, s);
        RecordingSink sink;
        s->AdviseEvents(&sink);
        // The first event sets the stream's start, the way Append does.
        ASSERT_TRUE(s->BulkAppend(NoteAt(10)));
        ASSERT_EQ(1u, sink.calls.size()) << c.name;
        const int invalidations = track.lengthInvalidations;
        for (long t : {20, 30, 40})
            ASSERT_TRUE(s->BulkAppend(NoteAt(t)));
        EXPECT_EQ(1u, sink.calls.size()) << c.name;
        EXPECT_EQ(4, s->GetLength()) << c.name;
        c.end(s);
        std::vector<std::tuple<char, int, int>> expected{std::make_tuple('I', 0, 1), std::make_tuple('I', 1, 3)};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(expected, sink.calls) << c.name;
        EXPECT_GT(track.lengthInvalidations, invalidations) << c.name;
        s->UnadviseEvents(&sink);
        CStream::Destroy(s);
    }
}

TEST_F(StreamBulkAppend, AReaderOnAnotherThreadGetsTheStreamAfterALongRun)
{
    // A run ends by itself after BulkRun events, so a reader is never kept
    // waiting for a whole file's events.
    CStream* s = CStream::Create(AsTrack(&track), 1, CStream::RecordInTrack);
    ASSERT_NE(nullptr, s);
    const int events = 1 + CStream::BulkRun;
    for (int i = 0; i < events; ++i)
        ASSERT_TRUE(s->BulkAppend(NoteAt(i, i % 128)));
    std::future<int> reader = std::async(std::launch::async, [s] {
        CStreamReadLock hold(*s);
        return s->GetLength();
    });
    // A reader that has not got in after this long is shut out for good:
    // the run's end alone would let it in.
    const bool got = reader.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    s->EndBulkAppend();
    EXPECT_TRUE(got);
    EXPECT_EQ(events, reader.get());
    CStream::Destroy(s);
}
