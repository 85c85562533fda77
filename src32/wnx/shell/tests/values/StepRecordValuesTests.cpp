// Step recording's arithmetic: note values at 480 ticks per quarter note
// (dotted and triplets), the pattern normaliser, moving through a pattern
// past its rests, the step time's bounds and the right-click edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src32/wnx/shell/values/StepRecordValues.h"

namespace {

struct ValueCase
{
    // Picks an entry of the computed values, or is StepOther.
    int index;
    bool dotted;
    long step;
};

class StepNoteValues : public testing::TestWithParam<ValueCase>
{
};

TEST_P(StepNoteValues, AtFourHundredEightyTicksPerQuarter)
{
    long values[StepValueCount];
    ComputeStepNoteValues(480, values);
    const ValueCase& c = GetParam();
    // The 7 is the caller's own length. Only the StepOther row gets it back; in the others it must
    // have no effect.
    EXPECT_EQ(c.step, EffectiveStep(values, c.index, c.dotted, 7));
    EXPECT_EQ(c.step, EffectiveDuration(values, c.index, c.dotted, 7, 1)) << "durations use the same values";
}

// With a quarter of 480, a dotted entry is half as long again (240 becomes 360) and a triplet is
// two thirds of its plain note (480 becomes 320).
INSTANTIATE_TEST_SUITE_P(Table, StepNoteValues,
                         testing::Values(ValueCase{0, false, 1920}, ValueCase{1, false, 960}, ValueCase{2, false, 480},
                                         ValueCase{3, false, 320}, ValueCase{4, false, 240}, ValueCase{5, false, 160},
                                         ValueCase{6, false, 120}, ValueCase{7, false, 80}, ValueCase{8, false, 60},
                                         ValueCase{9, false, 40}, ValueCase{4, true, 360}, ValueCase{2, true, 720},
                                         ValueCase{0, true, 2880}, ValueCase{StepOther, false, 7}));

TEST(StepRecordValues, TheDurationFollowsTheDottedStepAndOtherIsNeverDotted)
{
    long values[StepValueCount];
    ComputeStepNoteValues(120, values);
    // At 120 ticks per quarter, entry 4 is 60 and dotted 90; the 99 is ignored.
    const long step = EffectiveStep(values, 4, true, 99);
    EXPECT_EQ(90, step);
    EXPECT_EQ(90, EffectiveDuration(values, DurationFollowsStep, true, 5, step));
    EXPECT_EQ(5, EffectiveDuration(values, StepOther, true, 5, step));
}

struct PatternCase
{
    const char* typed;
    const char* normalised;
};

class StepPatterns : public testing::TestWithParam<PatternCase>
{
};

TEST_P(StepPatterns, Normalise)
{
    std::string text = GetParam().typed;
    const bool changed = NormaliseStepPattern(text);
    EXPECT_EQ(GetParam().normalised, text);
    EXPECT_EQ(std::string(GetParam().typed) != GetParam().normalised, changed);
}

// A character's place decides its digit, so x in place one becomes 1, 99 becomes 12, and the
// digits restart after the 0 of place ten. A pattern of rests alone gets one more step: nine dots
// gain a 0.
INSTANTIATE_TEST_SUITE_P(Table, StepPatterns,
                         testing::Values(PatternCase{"x r 5", "1...5"}, PatternCase{"", "1"}, PatternCase{"1.3.", "1.3."},
                                         PatternCase{"....", "....5"}, PatternCase{"RrRr", "....5"},
                                         PatternCase{"99", "12"}, PatternCase{"1234567890x", "12345678901"},
                                         PatternCase{".........", ".........0"}));

TEST(StepRecordValues, OneThreeDotPutsStepsOnBeatsOneAndThreeOfEachMeasure)
{
    const std::string pattern = "1.3.";
    int position = 0;
    long time = 0;
    std::vector<long> steps{time};
    for (int i = 0; i < 4; ++i)
    {
        // From index 0 a move skips the rest at index 1 and adds two steps, 960; from index 2 it
        // skips the last rest and wraps to index 0.
        AdvanceStep(pattern, &position, &time, 480);
        steps.push_back(time);
    }
    EXPECT_EQ((std::vector<long>{0, 960, 1920, 2880, 3840}), steps);
    StepBack(pattern, &position, &time, 480);
    EXPECT_EQ(2880, time);
    EXPECT_EQ(2, position);
}

TEST(StepRecordValues, WithoutAPatternEachStepMovesOnceAndBackStopsAtZero)
{
    int position = 0;
    long time = 100;
    AdvanceStep("", &position, &time, 480);
    EXPECT_EQ(580, time);
    StepBack("", &position, &time, 480);
    // The first step back took 580 to 100; this one would reach -380 and is not taken.
    StepBack("", &position, &time, 480);
    EXPECT_EQ(100, time) << "a step larger than the time leaves it";
}

TEST(StepRecordValues, TheStepTimeNeverPassesTheLargestTime)
{
    // A step past the limit is dropped, not shortened, while one landing exactly on it is taken.
    EXPECT_EQ(0x7FFFFFFF - 10, StepTimeForward(0x7FFFFFFF - 10, 480));
    EXPECT_EQ(0x7FFFFFFF, StepTimeForward(0x7FFFFFFF - 480, 480));
    int position = 0;
    long time = 0x7FFFFFFF - 100;
    // The step and the rest together need 960 ticks but 100 remain, so the time stays.
    AdvanceStep("1.", &position, &time, 480);
    EXPECT_EQ(0x7FFFFFFF - 100, time);
}

TEST(StepRecordValues, RightClicksAppendToggleAndCut)
{
    std::string text = "1.3.";
    // Index 4 is just past the end, so the click appends the digit of that place, 5.
    EXPECT_TRUE(StepPatternRightClick(text, 4, false));
    EXPECT_EQ("1.3.5", text);
    EXPECT_TRUE(StepPatternRightClick(text, 1, false));
    EXPECT_EQ("123.5", text);
    // With true, the clicked 3 turns into a rest and everything after it is cut.
    EXPECT_TRUE(StepPatternRightClick(text, 2, true));
    EXPECT_EQ("12.", text);
}

TEST(StepRecordValues, TheRightClickAppendStopsAtSixtyThreeCharacters)
{
    std::string text(62, '.');
    text[0] = '1';
    EXPECT_TRUE(StepPatternRightClick(text, 62, false));
    EXPECT_EQ(63u, text.size());
    // The append at index 62 filled the last free place; this one is refused and leaves the text
    // as it was.
    EXPECT_FALSE(StepPatternRightClick(text, 63, false));
    EXPECT_EQ(63u, text.size());
}

} // namespace
