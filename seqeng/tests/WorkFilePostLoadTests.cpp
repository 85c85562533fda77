// Work files: the loop counts of the older version become linked copies of
// the looped track's first clip.
#include <gtest/gtest.h>

#include "WorkFileImage.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

using namespace WorkTest;

namespace
{
// At 120 ticks a quarter in 4/4 a measure is 480 ticks.
const long Measure = 480;

// Track 1 holds one clip of two notes spanning two measures from start;
// track 2 a note in the last measure of a song of measures measures; track
// 1 loops count times.
Bytes LoopedSong(int count, long measures, long start = 0)
{
    return Image(0x0200)
        .Record(2).U16(1).U16(2)
        .Head(start, 0x90).U8(60).U8(64).U16(10)
        .Head(start + Measure + 20, 0x90).U8(62).U8(64).U16(10)
        .Record(2).U16(2).U16(1)
        .Head((measures - 1) * Measure + 5, 0x90).U8(40).U8(64).U16(10)
        .Record(12).U16(1).I16(count)
        .End();
}
}

TEST(WorkFileLoops, LoopCountsBecomeLinkedCopiesAsFarAsTheSongGoes)
{
    const struct
    {
        int count;
        long measures;
        int instances;
        CSeq::FileResult result;
    } cases[] = {
        {9999, 10, 125, CSeq::Ok},            // to the end: the song counts as 250 measures
        {4, 300, 4, CSeq::Ok},
        {200, 300, 150, CSeq::LoopsTruncated},
        {1, 300, 1, CSeq::Ok},
        {-3, 300, 1, CSeq::Ok},
    };
    for (const auto& c : cases)
    {
        CSeq::FileResult result;
        SongHolder song(Load(LoopedSong(c.count, c.measures), &result));
        EXPECT_EQ(c.result, result) << c.count << " in " << c.measures;
        CTrack* track = nullptr;
        ASSERT_TRUE(song->GetTracks()->Lookup(1, &track));
        CStreamPtrArray* streams = track->GetStreams();
        ASSERT_EQ(c.instances, streams->GetCount()) << c.count << " in " << c.measures;
        for (int k = 1; k < streams->GetCount(); ++k)
        {
            EXPECT_EQ(streams->GetAt(0)->GetEventsUID(), streams->GetAt(k)->GetEventsUID());
            ASSERT_EQ(k * 2 * Measure, streams->GetAt(k)->GetStartTime()) << k;
        }
    }
}

TEST(WorkFileLoops, ASongOfCountlessMeasuresGetsNoCountlessCopies)
{
    // The song turns to measures of a thirty-second note after the looped
    // two-measure clip, so it counts far more measures than its ticks hold
    // clips: at most 9999 instances are made, and none beyond the largest
    // time.
    const struct
    {
        int ppq;
        long end;
        long instances;
    } cases[] = {{120, 1000000, 9999}, {480, 4000000, CEvent::MaxTime / (2 * 4 * Measure) + 1}};
    for (const auto& c : cases)
    {
        const long measure = c.ppq * 4;
        const Bytes image = Image(0x0200)
                                .Record(10).U16(c.ppq)
                                .Record(23).U16(2).U16(1).U8(4).U8(2).I8(0).U16(3).U8(1).U8(5).I8(0)
                                .Record(2).U16(1).U16(2)
                                .Head(0, 0x90).U8(60).U8(64).U16(10)
                                .Head(measure + 20, 0x90).U8(62).U8(64).U16(10)
                                .Record(2).U16(2).U16(1)
                                .Head(c.end, 0x90).U8(40).U8(64).U16(10)
                                .Record(12).U16(1).I16(9999)
                                .End();
        CSeq::FileResult result;
        SongHolder song(Load(image, &result));
        EXPECT_EQ(CSeq::LoopsTruncated, result) << c.ppq;
        CTrack* track = nullptr;
        ASSERT_TRUE(song->GetTracks()->Lookup(1, &track));
        CStreamPtrArray* streams = track->GetStreams();
        EXPECT_EQ(c.instances, streams->GetCount()) << c.ppq;
        EXPECT_LE(streams->GetAt(streams->GetCount() - 1)->GetStartTime(), CEvent::MaxTime);
    }
}

TEST(WorkFileLoops, TheInstancesOfAllLoopedTracksOfAFileAreBoundedTogether)
{
    // Eight tracks loop a one-measure clip to the end of a song of 10,000
    // measures: each alone would make 9999 instances (9998 copies), as many
    // as all of them together make.
    const int looped = 8;
    Image image(0x0200);
    for (int t = 1; t <= looped; ++t)
        image.Record(2).U16(t).U16(1).Head(0, 0x90).U8(60).U8(64).U16(10);
    image.Record(2).U16(looped + 1).U16(1).Head(9999 * Measure, 0x90).U8(40).U8(64).U16(10);
    for (int t = 1; t <= looped; ++t)
        image.Record(12).U16(t).I16(9999);
    CSeq::FileResult result;
    SongHolder song(Load(image.End(), &result));
    EXPECT_EQ(CSeq::LoopsTruncated, result);
    int copies = 0;
    for (int t = 1; t <= looped; ++t)
    {
        CTrack* track = TrackOf(song.song, t);
        ASSERT_NE(nullptr, track);
        EXPECT_GE(track->GetStreams()->GetCount(), 1) << t;
        copies += track->GetStreams()->GetCount() - 1;
    }
    EXPECT_EQ(9998, copies);
}
