// The slip routines and the slip of a block: lengths, the frames that must
// not move, the interpolation ramps, and the limits of the correction.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/mmdriver/sync/DriftMeasure.h"
#include "audio/mmdriver/sync/SampleSlip.h"

namespace {

std::vector<int16_t> Ramp(long len, long room)
{
  std::vector<int16_t> v(len + room, 0x5555);
  for (long i = 0; i < len; ++i)
    v[i] = static_cast<int16_t>(-15000 + i * 30000L / len);
  return v;
}

struct LengthCase
{
  SlipRoutine routine;
  long len;
  long n;
  const char* name;
};

// Every routine gives len + n frames and keeps the first frame; a longer
// buffer (ramp and resampler alike) ends on the old last frame; nothing
// beyond is touched.
const LengthCase kLengthCases[] = {
    {SlipInsertMono, 100, 2, "insert 2 into 100"},
    {SlipDropMono, 101, -2, "drop 2 from 101"},
    {SlipInsertMono, 1000, 7, "insert 7 into 1000"},
    {SlipDropMono, 1000, -100, "drop 100 from 1000"},
    {SlipInsertMono, 20, 5, "insert, segments too short"},
    {SlipDropMono, 20, -5, "drop, segments too short"},
    {SlipResampleMono, 100, 10, "resample 100 to 110"},
    {SlipResampleMono, 110, -10, "resample 110 to 100"},
    {SlipResampleMono, 14336, 1433, "resample by the limit"}};

TEST(MMSampleSlip, LengthTableKeepsTheEndsAndTheRoomBeyond)
{
  for (const LengthCase& c : kLengthCases) {
  const long room = c.n > 0 ? c.n + 4 : 4;
  std::vector<int16_t> v = Ramp(c.len, room);
  const int16_t first = v[0], last = v[c.len - 1];
  c.routine(v.data(), c.len, c.n);
  const long out = c.len + c.n;
  EXPECT_EQ(first, v[0]) << c.name;
  if (c.n > 0) {
    EXPECT_EQ(last, v[out - 1]) << c.name;
  }
  for (long i = c.len > out ? c.len : out; i < c.len + room; ++i)
    ASSERT_EQ(0x5555, v[i]) << c.name << " wrote beyond at " << i;
  // A rising ramp stays rising: no frame out of place.
  for (long i = 1; i < out; ++i)
    ASSERT_LE(v[i - 1], v[i]) << c.name << " at " << i;
  }
}

TEST(MMSampleSlip, InsertTwoIntoHundredAddsOneRampedFramePerSegment)
{
  std::vector<int16_t> v(102);
  for (int i = 0; i < 100; ++i)
    v[i] = static_cast<int16_t>(i * 8);
  SlipInsertMono(v.data(), 100, 2);
  // Segment 0 is frames 0..49: its last eight (x0..x7 = 42..49, i.e. 336..392)
  // become nine at positions 7k/8.
  EXPECT_EQ(41 * 8, v[41]);
  const int expected0[9] = {336, (7 * 344 + 336) / 8, (3 * 352 + 344) / 4, (3 * 352 + 5 * 360) / 8,
                            (360 + 368) / 2, (3 * 376 + 5 * 368) / 8, (3 * 376 + 384) / 4,
                            (7 * 384 + 392) / 8, 392};
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(expected0[k], v[42 + k]) << k;
  // Segment 1 follows without a gap, moved by one frame.
  EXPECT_EQ(50 * 8, v[51]);
  EXPECT_EQ(99 * 8, v[101]);
}

TEST(MMSampleSlip, DropTwoFromHundredAndOneRampsEachSegment)
{
  std::vector<int16_t> v(101);
  for (int i = 0; i < 101; ++i)
    v[i] = static_cast<int16_t>(i * 8 - 400);
  SlipDropMono(v.data(), 101, -2);
  EXPECT_EQ(-400, v[0]);  // before the segments
  // Segment 0 is frames 1..50; its last eight q0..q7 (frames 43..50) become
  // seven at positions (1 + 9k)/8.
  const int q0 = 43 * 8 - 400;
  const int at[7] = {1, 10, 19, 28, 37, 46, 55};
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(q0 + at[k], v[43 + k]) << k;  // linear data: exact eighths
  EXPECT_EQ(51 * 8 - 400, v[50]);           // segment 1 follows
}

TEST(MMSampleSlip, RampsRoundTowardsMinusInfinity)
{
  // One segment of ten frames; its last eight start at frame 2 with
  // x0 = -1, x1 = 0: (7 x1 + x0) / 8 is -1/8, which gives -1, not 0.
  std::vector<int16_t> w = {5, 5, -1, 0, 0, 0, 0, 0, 0, 0, 0};
  SlipInsertMono(w.data(), 10, 1);
  EXPECT_EQ(-1, w[2]);
  EXPECT_EQ(-1, w[3]);  // (7 x 0 + -1) >> 3
}

TEST(MMSampleSlip, StereoRoutinesWorkOnEachChannel)
{
  struct Way
  {
    SlipRoutine stereo, mono;
    long len, n;
  };
  const Way ways[] = {{SlipResampleStereo, SlipResampleMono, 100, 10},
                      {SlipResampleStereo, SlipResampleMono, 110, -10},
                      {SlipInsertStereo, SlipInsertMono, 100, 3},
                      {SlipDropStereo, SlipDropMono, 100, -3}};
  for (const Way& w : ways) {
    std::vector<int16_t> left(w.len + 10), right(w.len + 10);
    std::vector<uint32_t> frames(w.len + 10);
    for (long i = 0; i < w.len; ++i) {
      left[i] = static_cast<int16_t>(i * 37 - 2000);
      right[i] = static_cast<int16_t>(1500 - i * i);
      frames[i] = (static_cast<uint32_t>(static_cast<uint16_t>(right[i])) << 16) |
                  static_cast<uint16_t>(left[i]);
    }
    w.stereo(frames.data(), w.len, w.n);
    w.mono(left.data(), w.len, w.n);
    w.mono(right.data(), w.len, w.n);
    for (long i = 0; i < w.len + w.n; ++i) {
      ASSERT_EQ(left[i], static_cast<int16_t>(frames[i] & 0xFFFF)) << w.n << " left " << i;
      ASSERT_EQ(right[i], static_cast<int16_t>(frames[i] >> 16)) << w.n << " right " << i;
    }
  }
}

TEST(MMSampleSlip, ResampleHundredToHundredTenKeepsBothEnds)
{
  std::vector<int16_t> v = Ramp(100, 10);
  const int16_t first = v[0], last = v[99];
  SlipResampleMono(v.data(), 100, 10);
  EXPECT_EQ(first, v[0]);
  EXPECT_EQ(last, v[109]);
  // Frame 55 sits at source position 55 x floor(100/110 x 2^24) / 2^24.
  const uint32_t step = static_cast<uint32_t>(100.0 / 110.0 * 16777216.0);
  const uint64_t at = 55ull * step;
  const int i = static_cast<int>(at >> 24);
  const int expected = (-15000 + i * 300) + static_cast<int>((300ll * (at & 0xFFFFFF)) >> 24);
  EXPECT_EQ(expected, v[55]);
}

TEST(MMSampleSlip, TableOfMode)
{
  EXPECT_EQ(nullptr, SlipTableOfMode(0));
  EXPECT_EQ(&kDropInsertSlip, SlipTableOfMode(1));
  EXPECT_EQ(&kResampleSlip, SlipTableOfMode(2));
  EXPECT_EQ(nullptr, SlipTableOfMode(3));
}

class FixedMaster : public CAudTimeMaster
{
public:
  unsigned long clock = 0;
  unsigned long period = 10;
  unsigned long perSec = 1000;
  long sampleTime = 0;
  unsigned long GetClockCount() override { return clock; }
  unsigned long GetClockPeriod() override { return period; }
  unsigned long GetClocksPerSec() override { return perSec; }
  long GetSampleTime() override { return sampleTime; }
};

struct SlipCase
{
  long error;       // master minus audio
  long sumB;        // corrections in flight
  long measured;    // over nominal 8 x 325
  long expectSlip;
  long expectError;
  const char* name;
};

// B = 14336 at 44100 Hz, a master of 1000 counts per second: 325 counts per
// block, SyncMaxErr 10 ms (441 samples), divisor 4, L = 1433.
const SlipCase kSlipCases[] = {
    {0, 0, 2600, 0, 0, "in step"},
    {441, 0, 2600, 0, 0, "error at the tolerance: no correction"},
    {442, 0, 2600, 110, 110, "one sample more: error / divisor"},
    {-443, 0, 2600, -110, -110, "negative, towards zero"},
    {900, 500, 2600, 0, 0, "in flight corrections count"},
    {0, 0, 2608, 44, 0, "drift: 14336 x 2608 / 2600 - 14336"},
    {0, 0, 4000, 1433, 0, "beyond the limit: clamped"},
    {0, 0, 1000, -1433, 0, "below the limit: clamped"}};

TEST(MMDriftMeasure, SlipOfBlockTable)
{
  for (const SlipCase& c : kSlipCases) {
  FixedMaster master;
  WaveSyncBlock sync = {};
  CDriftMeasure drift;
  drift.SetCounts(2600, c.measured);
  for (long& a : sync.ringA)
    a = c.measured / 8;
  sync.sumA = c.measured;
  sync.error = c.error;
  sync.sumB = c.sumB;
  const SlipSettings settings = {44100, 10, 4, 1433};
  long errorPart = -99;
  EXPECT_EQ(c.expectSlip, drift.Slip(14336, true, &master, settings, &sync, &errorPart)) << c.name;
  EXPECT_EQ(c.expectError, errorPart) << c.name;
  }
}

TEST(MMDriftMeasure, WithoutAMasterEveryBlockIsNominal)
{
  CDriftMeasure drift;
  drift.SetCounts(2600, 4000);
  WaveSyncBlock sync = {};
  sync.error = 5000;
  long errorPart = 1;
  EXPECT_EQ(0, drift.Slip(14336, true, nullptr, {44100, 10, 4, 1433}, &sync, &errorPart));
  EXPECT_EQ(0, errorPart);
}

TEST(MMDriftMeasure, MeasuredCountMovesHalfWayWhenBeyondThePeriod)
{
  FixedMaster master;
  WaveSyncBlock sync = {};
  CDriftMeasure drift;
  drift.SetCounts(2600, 2600);
  sync.sumA = 2620;  // 20 beyond, period 10
  drift.Slip(14336, true, &master, {44100, 10, 4, 1433}, &sync, nullptr);
  EXPECT_EQ(2610, drift.Measured());
  sync.sumA = 2615;  // 5 away: within the period
  drift.Slip(14336, true, &master, {44100, 10, 4, 1433}, &sync, nullptr);
  EXPECT_EQ(2610, drift.Measured());
  // Outside a run only the drift counts: no move, no error part.
  sync.sumA = 5000;
  sync.error = 10000;
  long errorPart = 7;
  drift.Slip(14336, false, &master, {44100, 10, 4, 1433}, &sync, &errorPart);
  EXPECT_EQ(2610, drift.Measured());
  EXPECT_EQ(0, errorPart);
}

TEST(MMDriftMeasure, InitSetsTheCountsOnceAndAgainAfterARateChange)
{
  FixedMaster master;
  WaveSyncBlock sync = {};
  CDriftMeasure drift;
  drift.OnRateChanged();
  drift.Init(&master, 14336, 44100, &sync);
  EXPECT_EQ(2600, drift.Nominal());
  EXPECT_EQ(2600, drift.Measured());
  EXPECT_EQ(2600, sync.sumA);
  EXPECT_EQ(325, sync.ringA[7]);
  drift.SetCounts(2600, 2650);
  drift.Init(&master, 14336, 44100, &sync);  // same period and block: kept
  EXPECT_EQ(2650, drift.Measured());
  drift.OnRateChanged();
  drift.Init(&master, 14336, 44100, &sync);
  EXPECT_EQ(2600, drift.Measured());
}

TEST(MMDriftMeasure, CorrectionsInFlightSumUpAndResetClearsThem)
{
  WaveSyncBlock sync = {};
  CDriftMeasure::BookCorrection(&sync, 30);
  CDriftMeasure::BookCorrection(&sync, -10);
  EXPECT_EQ(20, sync.sumB);
  EXPECT_EQ(2, sync.ringBWrite);
  CDriftMeasure::ResetError(&sync, 777);
  EXPECT_EQ(0, sync.sumB);
  // Read out of the packed record first: where long is 8 bytes it lies
  // unaligned there, and a reference may not bind to it.
  const long masterPosition = sync.masterPosition;
  EXPECT_EQ(777, masterPosition);
  EXPECT_EQ(0, sync.ringBWrite);
  EXPECT_EQ(0, sync.ringB[0]);
}

} // namespace
