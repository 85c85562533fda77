// The merged view over the streams of a set of tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "seqeng/model/streams/MultiStream.h"
#include "StreamTestHost.h"

using namespace StreamTest;

namespace
{
// Puts the fixture's two fake tracks into the dictionary that the views are built from. Streams
// that a test adds to a track later are found by the next Rebuild.
class MergedStream : public StreamFixture
{
protected:
    void SetUp() override
    {
        StreamFixture::SetUp();
        tracks.Add(1, AsTrack(&track));
        tracks.Add(2, AsTrack(&track2));
    }
    CDict<int, CTrack*> tracks;
};
}

TEST_F(MergedStream, EqualTimesFollowTrackAndStreamOrder)
{
    CStream* first = NewStream(track, {0, 10});
    CStream* second = NewStream(track2, {10, 20});
    CMultiStream view(tracks);
    EXPECT_EQ(0, view.Rebuild(0));
    ASSERT_EQ(4, view.GetLength());
    const struct
    {
        int index;
        CStream* stream;
        int inStream;
        long time;
    } order[] = {{0, first, 0, 0}, {1, first, 1, 10}, {2, second, 0, 10}, {3, second, 1, 20}};
    for (const auto& o : order)
    {
        // Reset for each entry, so that a GetAt that leaves its outputs alone cannot pass on the
        // values of the entry before.
        CStream* s = nullptr;
        int i = -1;
        view.GetAt(o.index, &s, &i);
        EXPECT_EQ(o.stream, s) << o.index;
        EXPECT_EQ(o.inStream, i) << o.index;
        EXPECT_EQ(o.time, view.GetAt(o.index).GetTime()) << o.index;
    }
    EXPECT_EQ(1, view.IndexForTimeGE(10));
    // Both events at 10 are skipped, which leaves index 3. A time after the last event gives the
    // length, 4, as does an event index that the stream does not have.
    EXPECT_EQ(3, view.IndexForTimeGT(10));
    EXPECT_EQ(4, view.IndexForTimeGE(30));
    EXPECT_EQ(2, view.IndexForEvent(second, 0));
    EXPECT_EQ(4, view.IndexForEvent(second, 5));
}

TEST_F(MergedStream, ReadingBackwardsStepsBackToTheSameEvents)
{
    CStream* first = NewStream(track, {0, 10});
    NewStream(track2, {10, 20});
    CMultiStream view(tracks);
    view.Rebuild(0);
    long time = -1;
    // Reading the end first makes the view go back across the two events at 10. Index 1 must again
    // be the first track's event, not the second track's.
    view.GetRefAt(3, &time);
    EXPECT_EQ(20, time);
    CStream* s = nullptr;
    int i = -1;
    view.GetAt(1, &s, &i);
    EXPECT_EQ(first, s);
    EXPECT_EQ(1, i);
    // At or beyond the length the outputs stay as they were.
    s = nullptr;
    i = -7;
    view.GetAt(4, &s, &i);
    EXPECT_EQ(nullptr, s);
    EXPECT_EQ(-7, i);
}

TEST_F(MergedStream, TracksWithoutStreamsOrEventsGiveAnEmptyView)
{
    CMultiStream view(tracks);
    EXPECT_EQ(0, view.Rebuild(0));
    EXPECT_EQ(0, view.GetLength());
    // A stream without events must count for nothing, just like a track without streams.
    NewStream(track, {});
    EXPECT_EQ(0, view.Rebuild(0));
    EXPECT_EQ(0, view.GetLength());
    EXPECT_EQ(0, view.IndexForTimeGE(0));
}

TEST_F(MergedStream, AddedEventIsSeenOnlyAfterRebuild)
{
    CStream* s = NewStream(track, {0, 10});
    CMultiStream view(tracks);
    view.Rebuild(0);
    s->Append(NoteAt(30));
    EXPECT_EQ(2, view.GetLength());
    // The return value 2 is the index of the event at 30, the first one at or after tick 20.
    EXPECT_EQ(2, view.Rebuild(20));
    EXPECT_EQ(3, view.GetLength());
}

TEST_F(MergedStream, WalkingEitherWayMatchesASortedMergeOfManyLinkedAndMovedStreams)
{
    // Streams at different offsets, one linked into another track, with
    // many equal times.
    CStream* a = NewStream(track, {0, 5, 5, 40, 90});
    NewStream(track, {5, 6, 7, 200});
    // The link shares a's events but has a start time of its own, so the same events appear at two
    // different places in the merge.
    CStream* linked = a->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
    linked->SetStartTime(3);
    NewStream(track2, {0, 90, 90});

    // Expected: (time, stream order, index in stream), stable by stream order.
    std::vector<std::tuple<long, int, int, CStream*>> expected;
    // Counts on across both tracks instead of restarting at the second, so it ranks every stream
    // for equal times.
    int order = 0;
    for (FakeTrack* t : {&track, &track2})
        for (int si = 0; si < t->streams.GetCount(); ++si, ++order)
        {
            CStream* s = t->streams.GetAt(si);
            for (int i = 0; i < s->GetLength(); ++i)
            {
                long time;
                // The time is read through the stream rather than taken from the lists above, so
                // that a moved start time is included.
                s->GetRefAt(i, &time);
                expected.emplace_back(time, order, i, s);
            }
        }
    // No two entries share both stream order and index, so these keys settle every tie and an
    // unstable sort is enough. The stream pointer is left out because its order would mean
    // nothing.
    std::sort(expected.begin(), expected.end(), [](const auto& x, const auto& y) {
        return std::make_tuple(std::get<0>(x), std::get<1>(x), std::get<2>(x))
               < std::make_tuple(std::get<0>(y), std::get<1>(y), std::get<2>(y));
    });

    CMultiStream view(tracks);
    view.Rebuild(0);
    ASSERT_EQ(static_cast<int>(expected.size()), view.GetLength());
    // Checks both directions of the mapping: from the merged index to stream and event, and from
    // these back to the same index.
    auto check = [&](int n) {
        CStream* s = nullptr;
        int i = -1;
        view.GetAt(n, &s, &i);
        EXPECT_EQ(std::get<3>(expected[n]), s) << n;
        EXPECT_EQ(std::get<2>(expected[n]), i) << n;
        EXPECT_EQ(n, view.IndexForEvent(s, i)) << n;
    };
    for (int n = 0; n < view.GetLength(); ++n)
        check(n);
    // The same view is walked back from its end without a Rebuild, so each step, also within a run
    // of equal times, must undo the forward one.
    for (int n = view.GetLength() - 1; n >= 0; --n)
        check(n);
}
