// The level-meter scale.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/engine/entry/AudLib.h"

namespace {

// Checks the meter scale with fixed peaks on both sides of chosen steps and with thresholds
// computed from decibels.
struct MeterCase
{
  UINT peak;
  int step;
};

const MeterCase MeterCases[] = {
  {0, 0},      {31, 0},     {32, 1},     {40, 1},      {41, 2},
  {1035, 15},  {1036, 16},  {26027, 30}, {32766, 30},  {32767, 31},
  {32768, 31}, {65535, 31}, {0xFFFFFFFFu, 31},
};

TEST(AudSampleToVU, PeaksGiveTheirStep)
{
  for (const MeterCase& c : MeterCases)
    EXPECT_EQ(c.step, AudSampleToVU(c.peak)) << "peak " << c.peak;
}

TEST(AudSampleToVU, EachTwoDecibelThresholdStartsItsStep)
{
  for (int k = 1; k <= 31; ++k) {
    // Step k starts 62 - 2k decibels below 32767, rounded down. For k = 1 that is 32.767, so 32
    // gives step 1 and 31 gives step 0.
    UINT threshold = static_cast<UINT>(std::floor(32767.0 * std::pow(10.0, (2 * k - 62) / 20.0)));
    EXPECT_EQ(k, AudSampleToVU(threshold)) << "k " << k;
    EXPECT_EQ(k - 1, AudSampleToVU(threshold - 1)) << "k " << k;
  }
}

} // namespace
