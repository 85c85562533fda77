// The pages' trackbar scales: positions shown for property values and the
// values written back.
#include <gtest/gtest.h>

#include "plugins/effectrix/Pages/PageScales.h"

namespace {

// The slider runs from -2 to 2 and a position p stands for 2 to the power p. Rounding goes down,
// not to the nearest: 3.99 gives 1 and is written back as 2.0. Values past the ends stop there, so
// 8.0 becomes 4.0 and 0.1 becomes 0.25.
TEST(PageScales, DecayShowsThePowerOfTwoBelowAndWritesItBack)
{
    const struct { double decay; int position; double written; } cases[] = {
        {1.5, 0, 1.0}, {8.0, 2, 4.0}, {0.25, -2, 0.25}, {0.3, -2, 0.25}, {1.0, 0, 1.0},
        {2.0, 1, 2.0}, {3.99, 1, 2.0}, {0.1, -2, 0.25}};
    for (const auto& c : cases) {
        const int position = DecayToPosition(c.decay);
        EXPECT_EQ(c.position, position) << c.decay;
        EXPECT_EQ(c.written, PositionToDecay(position)) << c.decay;
    }
}

TEST(PageScales, LinearScalesRoundToTheNearestStep)
{
    // Each step is the reciprocal of its steps count. At ten steps per unit 0.26 becomes 2.6,
    // rounds to 3 and returns as 0.3; 7.0 is held at the maximum of 50.
    const struct { double value; int steps; int maximum; int position; double step; double written; } cases[] = {
        {0.26, RateSteps, RateUnits * RateSteps, 3, 0.1, 0.3},
        {0.5, RateSteps, RateUnits * RateSteps, 5, 0.1, 0.5},
        {7.0, RateSteps, RateUnits * RateSteps, 50, 0.1, 5.0},
        {5.0, DepthSteps, DepthUnits * DepthSteps, 10, 0.5, 5.0},
        {2.3, DepthSteps, DepthUnits * DepthSteps, 5, 0.5, 2.5},
        {0.25, MixSteps, MixSteps, 25, 0.01, 0.25},
        {0.994, MixSteps, MixSteps, 99, 0.01, 0.99},
        {-0.2, MixSteps, MixSteps, 0, 0.01, 0.0}};
    for (const auto& c : cases) {
        const int position = ValueToPosition(c.value, c.steps, c.maximum);
        EXPECT_EQ(c.position, position) << c.value;
        // A product such as 3 * 0.1 is not exactly 0.3 in binary, so this compares within a few
        // units in the last place.
        EXPECT_DOUBLE_EQ(c.written, PositionToValue(position, c.step)) << c.value;
    }
}

}
