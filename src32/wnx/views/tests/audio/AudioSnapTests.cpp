// The audio view's snapping without windows: the grid within a measure, the
// "Measure" grid across a meter change, clip edges, sample snapping in
// ranges, and zero crossings over synthetic buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/views/audio/zoom/AudioSnap.h"

namespace {

// Owns the song through CSeq's Create and Destroy pair, so it is released even when an ASSERT
// leaves the test early. References from Meters() are valid only while the holder lives.
struct SongHolder
{
    CSeq* song = CSeq::Create();
    SongHolder()
    {
        // Must agree with the 480 ticks per quarter that the tests pass to the snapping calls.
        song->SetPPQ(480);
    }
    ~SongHolder() { CSeq::Destroy(song); }
    const CMeterMap& Meters() const { return *song->GetMeterMap(); }
};

TEST(AudioSnapGrid, QuarterGridSnapsWithinTheMeasure)
{
    SongHolder holder;
    AudioSnap snap;
    snap.grid = 480;
    snap.snapOn = true;
    struct Case
    {
        long t, snapped;
    };
    // A tie goes up: 240 is halfway and gives 480. Tick 2200 is 280 into the measure that starts
    // at 1920, so it rounds to 1920 + 480 = 2400.
    const Case cases[] = {{0, 0}, {239, 0}, {240, 480}, {1000, 960}, {1919, 1920}, {1921, 1920}, {2200, 2400}};
    for (const Case& c : cases)
        EXPECT_EQ(c.snapped, snap.SnapTicks(c.t, holder.Meters(), 480)) << c.t;
    snap.snapOn = false;
    EXPECT_EQ(1000, snap.SnapTicks(1000, holder.Meters(), 480));
    snap.snapOn = true;
    // Grids of 0 and 1 both mean no snapping, so the tick comes back unchanged even with snapOn
    // set.
    for (long grid : {0L, 1L})
    {
        snap.grid = grid;
        EXPECT_EQ(1000, snap.SnapTicks(1000, holder.Meters(), 480)) << grid;
    }
}

TEST(AudioSnapGrid, MeasureGridFollowsAMeterChange)
{
    SongHolder holder;
    // 4/4, then 3/4 from the second measure on: 0, 1920, 3360, 4800 ...
    ASSERT_TRUE(holder.song->GetMeterMap()->Add(CMeterKey(2, 3, CMeterKey::Quarter, 0)));
    const CMeterMap& meters = holder.Meters();
    ASSERT_EQ(1920, meters.TickNextMeas(0));
    ASSERT_EQ(3360, meters.TickNextMeas(1920));
    AudioSnap snap;
    // This value selects the "Measure" grid. Taken as a literal spacing of 1920000 ticks it would
    // send all the cases below to 0.
    snap.grid = 480 * 4000;
    snap.snapOn = true;
    struct Case
    {
        long t, snapped;
    };
    // The middle of the 3/4 measure from 1920 to 3360 is 2640, so 2600 goes back and 2700 forward.
    // With the old length of 1920 the middle would be 2880, and 2700 would go back as well.
    const Case cases[] = {{959, 0}, {960, 1920}, {2600, 1920}, {2700, 3360}, {3359, 3360}, {4000, 3360}};
    for (const Case& c : cases)
        EXPECT_EQ(c.snapped, snap.SnapTicks(c.t, meters, 480)) << c.t;
    // A tick before the song's start gets the first measure's length; tick 2000 lies in 3/4, so it
    // gets 3 * 480 = 1440.
    EXPECT_EQ(1920, MeasureLengthAt(meters, -5));
    EXPECT_EQ(1440, MeasureLengthAt(meters, 2000));
}

TEST(AudioSnapEdges, NearestEdgeTakesTheEarlierOnATie)
{
    const std::set<long> edges = {1000, 2000, 5000};
    struct Case
    {
        long s, snapped;
    };
    // Unlike the grid, a tie goes down: 1500 gives 1000 and 3500 gives 2000. Positions outside the
    // edges go to the first or last one.
    const Case cases[] = {{0, 1000}, {1000, 1000}, {1499, 1000}, {1500, 1000}, {1501, 2000},
                          {3500, 2000}, {3501, 5000}, {9000, 5000}, {2000, 2000}};
    for (const Case& c : cases)
        EXPECT_EQ(c.snapped, SnapToEdge(edges, c.s)) << c.s;
    // With no edges there is nothing to snap to, so the position is kept.
    EXPECT_EQ(777, SnapToEdge({}, 777));
}

TEST(AudioSnapSamples, RangesSnapOutwardAndEventsSnapToEdges)
{
    SongHolder holder;
    const CTempoMap& tempos = *holder.song->GetTempoMap();
    const long rate = 44100;
    AudioSnap snap;
    snap.grid = 480;
    snap.snapOn = true;
    const std::set<long> edges = {10000, 50000};
    // The context holds the address of snap, so the later changes to grid and snapOn take effect
    // without building it again.
    const AudioSnapContext context = {&snap, &tempos, &holder.Meters(), 480, rate, &edges};
    // The beats come from the tempo map, so the expected values do not depend on the song's
    // default tempo.
    const long beat1 = tempos.Tick2Sample(480, rate);
    const long beat2 = tempos.Tick2Sample(960, rate);
    const long inside = beat1 + (beat2 - beat1) / 4; // nearer beat 1
    // The last argument picks the direction: 0 is nearest, 1 is back and 2 is forward.
    EXPECT_EQ(beat1, SnapSample(context, inside, 0));
    EXPECT_EQ(beat1, SnapSample(context, inside, 1));
    EXPECT_EQ(beat2, SnapSample(context, inside, 2));
    // Nearest snapping would move from to beat 2 and to to beat 1. Snapping from back and to
    // forward gives the whole beat instead.
    long from = beat2 - (beat2 - beat1) / 4, to = beat1 + 10;
    SnapRange(context, &from, &to);
    EXPECT_EQ(beat1, from);
    EXPECT_EQ(beat2, to);

    snap.grid = AudioSnapEvents;
    // The middle between the edges is 30000, so 29999 belongs to the first edge and 30001 to the
    // second.
    EXPECT_EQ(10000, SnapSample(context, 29999, 0));
    EXPECT_EQ(50000, SnapSample(context, 30001, 2));
    snap.snapOn = false;
    EXPECT_EQ(29999, SnapSample(context, 29999, 0));
}

struct ZeroCase
{
    const char* name;
    std::vector<int16_t> samples;
    long at, expected;
};

std::vector<int16_t> Sine(long count, double period, double phase)
{
    std::vector<int16_t> out(count);
    // The phase of 0.5 keeps samples off the exact zeros: sample 0 is about 314, so a crossing
    // shows only as a change of sign.
    for (long i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(std::lround(10000 * std::sin(2 * 3.14159265358979323846 * (i + phase) / period)));
    return out;
}

TEST(AudioSnapZero, CrossingsInSyntheticBuffers)
{
    // A sine of period 100 with phase 0.5: positive on samples 0..49,
    // negative on 50..99, positive from 100. The crossings lie between 49
    // and 50 and between 99 and 100.
    const std::vector<int16_t> sine = Sine(6000, 100, 0.5);
    std::vector<int16_t> step(6000, -500);
    for (size_t i = 3000; i < step.size(); ++i)
        step[i] = 700;
    // Silence between two stretches of the same sign: the zeros themselves must count as a
    // crossing.
    std::vector<int16_t> quietMiddle(6000, 1200);
    for (size_t i = 2900; i < 3100; ++i)
        quietMiddle[i] = 0;
    const std::vector<int16_t> noCrossing(6000, 300);
    // The search stops on the near side of a change: going forward gives the last sample before
    // it, going back the first one after it. From 3074, sample 3050 is 24 away and 3099 is 25
    // away, so it goes back.
    const ZeroCase cases[] = {
        {"sine forward nearer: the sample before the change", sine, 3045, 3049},
        {"sine backward nearer: the first after the change", sine, 3055, 3050},
        {"sine just before the middle goes backward", sine, 3074, 3050},
        {"step", step, 1000, 2999},
        {"step from after", step, 4000, 3000},
        {"the last sample before silence", quietMiddle, 2000, 2899},
        {"inside silence", quietMiddle, 3000, 3000},
        {"no crossing keeps the position", noCrossing, 3000, 3000},
        {"clip start: the window starts at 0", sine, 10, 49},
    };
    AudioSnap snap;
    snap.SetSnapToZero(true);
    ASSERT_TRUE(snap.HasZeroBuffer());
    for (const ZeroCase& c : cases)
    {
        const std::vector<int16_t>& data = c.samples;
        // The -1 shows up in the readFrom check if the reader is not called.
        long readFrom = -1, readTo = -1;
        const long found = snap.SnapToZeroCrossing(
            static_cast<long>(data.size()), c.at, [&](long from, long to, int16_t* buffer) {
                readFrom = from;
                readTo = to;
                // The copy has no bounds check, so the window must be cut to the clip. For
                // position 4000, 2048 samples ahead would be 6048, past the 6000 there are.
                std::memcpy(buffer, data.data() + from, (to - from) * sizeof(int16_t));
                return true;
            });
        EXPECT_EQ(c.expected, found) << c.name;
        EXPECT_EQ(c.at > 2048 ? c.at - 2048 : 0, readFrom) << c.name;
        // At most 2048 samples on each side plus the position itself.
        EXPECT_LE(readTo - readFrom, 4097) << c.name;
    }
}

TEST(AudioSnapZero, OffOrAFailedReadKeepsThePosition)
{
    AudioSnap snap;
    auto fails = [](long, long, int16_t*) { return false; };
    auto zeros = [](long from, long to, int16_t* buffer) {
        std::memset(buffer, 0, (to - from) * sizeof(int16_t));
        return true;
    };
    // Snapping to zero is still off here, so the position is kept whatever the reader would
    // supply.
    EXPECT_EQ(500, snap.SnapToZeroCrossing(10000, 500, zeros));
    snap.SetSnapToZero(true);
    // After a failed read the buffer's contents mean nothing, so the position must stay.
    EXPECT_EQ(500, snap.SnapToZeroCrossing(10000, 500, fails));
    EXPECT_EQ(500, snap.SnapToZeroCrossing(10000, 500, zeros));
    snap.SetSnapToZero(false);
    EXPECT_FALSE(snap.HasZeroBuffer());
}

} // namespace
