// The Draw tool's settings: the automatic snap grid, the note-value buttons
// of each written length and the entry buttons a resolution allows.
#include <gtest/gtest.h>

#include "src32/wnx/views/staff/view/StaffNoteEntry.h"

namespace {

struct SnapCase
{
    int align, length, grid, ticks;
};

TEST(StaffNoteEntry, SnapIsTheCoarsestGridThePickedElementFallsOn)
{
    const int ppq = 480;
    const SnapCase cases[] = {
        {4, 6, 32, 120},  // a dotted eighth at an eighth: a sixteenth
        {8, 6, 32, 120},  // ... at a quarter: still a sixteenth
        {0, 8, 32, 480},  // a quarter at the start: a quarter
        {0, 32, 32, 480}, // a whole at the start: capped at a quarter
        {4, 4, 32, 240},  // an eighth on the off-beat: an eighth
        {1, 1, 32, 60},   // a thirty-second: a thirty-second
        {0, 4, 48, 160},  // a triplet eighth (4 of 48): two thirds of an eighth
        {0, 6, 48, 80},   // an eighth on the triplet grid: two thirds of a sixteenth
        {0, 0, 32, 480},  // a lyric at the start
        {3, 0, 32, 60},   // a lyric on a thirty-second
    };
    for (const SnapCase& c : cases)
        EXPECT_EQ(c.ticks, ComputeSnap(c.align, c.length, ppq, c.grid)) << c.align << "/" << c.length;
}

TEST(StaffNoteEntry, WrittenLengthsShowTheirButtonAndDot)
{
    const struct
    {
        int length, button;
        bool dot;
    } cases[] = {
        {48, SvWholeButton, true},     {32, SvWholeButton, false},    {24, SvHalfButton, true},
        {16, SvHalfButton, false},     {12, SvQuarterButton, true},   {8, SvQuarterButton, false},
        {6, SvEighthButton, true},     {4, SvEighthButton, false},    {3, SvSixteenthButton, true},
        {2, SvSixteenthButton, false}, {1, SvThirtySecondButton, false}, {0, SvEighthButton, false},
        {5, SvEighthButton, false},    {64, SvEighthButton, false},
    };
    for (const auto& c : cases)
    {
        const StaffNoteValue v = NoteValueOf(c.length);
        EXPECT_EQ(c.button, v.button) << c.length;
        EXPECT_EQ(c.dot, v.dot) << c.length;
    }
}

TEST(StaffNoteEntry, ResolutionLimitsTheValuesAndTheirDotAndTriplet)
{
    // Eighths: no sixteenth or thirty-second; with the eighth on, neither
    // dot nor triplet.
    StaffEntryButtons s = EntryButtonStates(1, SvEighthButton, false);
    EXPECT_TRUE(s.valueEnabled[SvEighthButton - SvWholeButton]);
    EXPECT_FALSE(s.valueEnabled[SvSixteenthButton - SvWholeButton]);
    EXPECT_FALSE(s.valueEnabled[SvThirtySecondButton - SvWholeButton]);
    EXPECT_FALSE(s.dotEnabled);
    EXPECT_FALSE(s.tripletEnabled);
    EXPECT_FALSE(s.pedalEnabled);

    s = EntryButtonStates(2, SvEighthButton, true);
    EXPECT_TRUE(s.dotEnabled);
    EXPECT_TRUE(s.tripletEnabled);
    EXPECT_TRUE(s.pedalEnabled);

    s = EntryButtonStates(3, SvWholeButton, false);
    EXPECT_TRUE(s.dotEnabled);
    EXPECT_FALSE(s.tripletEnabled);

    s = EntryButtonStates(3, -1, false);
    EXPECT_FALSE(s.dotEnabled);
    EXPECT_FALSE(s.tripletEnabled);
}

} // namespace
