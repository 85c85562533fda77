/*
 * Checks snapping of times and lengths to a grid, the rescaling of a grid to a new PPQ, and the
 * name tables of the durations and snap units. Snapping depends on the measures of the value song,
 * so those tests call UseSong first; here a measure is 480 ticks at PPQ 120. The rescaling and
 * name tests need no song.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "src32/wnx/shell/values/NoteDurations.h"
#include "src32/wnx/shell/values/SnapGrid.h"
#include "src32/wnx/shell/tests/values/ValueTestSong.h"

namespace {

class SnapGridTest : public ValueTestSong
{
};

TEST_F(SnapGridTest, SnapsToTheNearestGridPointOfTheMeasure)
{
    UseSong(120);
    SnapGrid snap;
    snap.grid = 120;
    // Halfway goes up: 59 snaps to 0 but 60 to 120. Times before the start are held at 0, and 600
    // is a grid point of the second measure, 480 + 120.
    const long cases[][2] = {{130, 120}, {181, 240}, {470, 480}, {59, 0}, {60, 120}, {-5, 0}, {600, 600}};
    for (const auto& c : cases)
        EXPECT_EQ(snap.SnapToGrid(c[0]), c[1]) << c[0];
    // A grid that does not divide the measure stops at the next measure.
    snap.grid = 300;
    // The points are 0, 300 and 480, then 780. 460 is nearer to 480 than to 300, and 500 counts
    // from the second measure and falls back to 480.
    EXPECT_EQ(snap.SnapToGrid(460), 480);
    EXPECT_EQ(snap.SnapToGrid(500), 480);
}

TEST_F(SnapGridTest, NoSnappingWhenOffOrWithoutGrid)
{
    UseSong(120);
    SnapGrid snap;
    // A grid of 1 counts as no grid: times stay as they are and the snap length is 0. A negative
    // time is still raised to 0 with snapping off, as the last check shows.
    snap.grid = 1;
    EXPECT_EQ(snap.SnapToGrid(131), 131);
    EXPECT_EQ(snap.SnapLength(131), 0);
    snap.grid = 120;
    snap.on = false;
    EXPECT_EQ(snap.SnapToGrid(131), 131);
    EXPECT_EQ(snap.SnapToGrid(-3), 0);
}

TEST_F(SnapGridTest, SnapLengthIsAtMostAMeasure)
{
    UseSong(120);
    SnapGrid snap;
    snap.grid = 120;
    EXPECT_EQ(snap.SnapLength(10), 120);
    // The value of the Measure unit, far longer than a measure, so the length is cut to 480. The
    // sign of the argument does not carry over.
    snap.grid = 120 * 4000;
    EXPECT_EQ(snap.SnapLength(-10), 480);
}

TEST(SnapGridRescale, FollowsThePPQOnlyFromItsOwn)
{
    SnapGrid snap;
    snap.grid = 30;
    // 30 * 480 / 120 = 120, and the record now belongs to PPQ 480. The next call names 120 as the
    // old PPQ and so changes nothing.
    snap.RescaleGrid(120, 480);
    EXPECT_EQ(snap.grid, 120);
    EXPECT_EQ(snap.ppq, 480);
    snap.RescaleGrid(120, 240); // not the record's PPQ
    EXPECT_EQ(snap.grid, 120);
    // A grid of 1 means no grid and must not be scaled, but the PPQ still follows.
    snap.grid = 1;
    snap.RescaleGrid(480, 96);
    EXPECT_EQ(snap.grid, 1);
    EXPECT_EQ(snap.ppq, 96);
}

TEST(NoteDurations, ListsAndLookUpsByName)
{
    ASSERT_EQ(GetDurationCount(), 11);
    ASSERT_EQ(GetSnapUnitCount(), 12);
    // Divisors of a whole note: 4 is a quarter, 12 an eighth triplet. The snap units hold the same
    // names one place later, after Measure, with values 1000 times as large.
    const int divisors[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48};
    for (int i = 0; i < 11; ++i)
    {
        char text[40];
        ASSERT_TRUE(LoadDurationName(i, text, sizeof text));
        EXPECT_EQ(GetDurationDivisor(i), divisors[i]);
        EXPECT_EQ(FindDurationByName(text), divisors[i]) << text;
        ASSERT_TRUE(LoadSnapUnitName(i + 1, text, sizeof text));
        EXPECT_EQ(GetSnapUnitValue(i + 1), divisors[i] * 1000);
        EXPECT_EQ(FindSnapUnitByName(text), divisors[i] * 1000);
    }
    // Names match in any case but must otherwise be exact: a trailing blank is not found. Measure
    // is a snap unit and no duration, and 0 means not found.
    EXPECT_EQ(FindDurationByName("eighth triplet"), 12);
    EXPECT_EQ(FindSnapUnitByName("MEASURE"), 1);
    EXPECT_EQ(FindDurationByName("Measure"), 0);
    EXPECT_EQ(FindSnapUnitByName("Eighth "), 0);
    // 11 is one past the last index and is refused, here with a null buffer of size 0.
    EXPECT_FALSE(LoadDurationName(11, nullptr, 0));
}

} // namespace
