// The gate and the pulse finder: on sox-made bursts with known onsets (the
// ctest step fx.oracle_inputs makes them), and on hand-made level jumps.
#include <gtest/gtest.h>

#include <vector>

#include "audio/engine/effects/analysis/AudFxAnalysis.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tests/ClipTestSupport.h"
#include "audio/engine/tests/FxTestSupport.h"

namespace {

std::vector<long> Points(const CAudLongArray& array)
{
  std::vector<long> points;
  for (int i = 0; i < array.GetLength(); ++i)
    points.push_back(array[i]);
  return points;
}

// The layout fx-oracle-inputs.sh gives pulses.raw.
const long kOnsets[] = {11025, 33075, 55125};
const long kBurst = 4410;
const long kPulsesLength = 66150;
const long kAmplitude = 26214;

class FxOracleAnalysis : public ClipTest
{
};

// The stock gate (10 ms window of 441 samples, both levels 10000, no
// attack, hold or release): it opens once 169 samples of a burst are in the
// window, so each closed stretch ends 441 - 168 = 273 samples before an
// onset, and it closes when only 168 are left, 272 samples after a burst.
// The stock pulse finder reports each onset at the end of the 441-sample
// block that holds it; blocks start anew with each 32768-sample piece.
TEST_F(FxOracleAnalysis, GateAndPulsesOnSoxBursts)
{
  FX_REQUIRE_ORACLE("pulses.raw");
  const std::vector<int16_t> samples = FxReadRaw<int16_t>(FxOraclePath("pulses.raw"));
  ASSERT_EQ(static_cast<size_t>(kPulsesLength), samples.size());
  CAudEvent* clip = NewClip();
  ASSERT_TRUE(AppendFile(clip, "pulses.wav", samples));

  CAudFxGate gate(AudGetStockGate(0));
  ASSERT_EQ(1, gate.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  std::vector<long> closed = {0, kOnsets[0] - 273};
  for (int i = 0; i < 3; ++i) {
    closed.push_back(kOnsets[i] + kBurst + 272);
    closed.push_back(i < 2 ? kOnsets[i + 1] - 273 : kPulsesLength);
  }
  EXPECT_EQ(closed, Points(gate.GetTransitionPoints()));

  CAudFxFindPulse pulses(AudGetStockPulse(0));
  ASSERT_EQ(1, pulses.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  std::vector<long> found;
  for (long onset : kOnsets) {
    const long piece = onset / 32768 * 32768;
    found.push_back(piece + ((onset - piece) / 441 + 1) * 441);
    found.push_back(kAmplitude);
  }
  EXPECT_EQ(found, Points(pulses.GetPulsePoints()));
  EXPECT_EQ(kPulsesLength, clip->GetDuration());
}

class FxAnalysis : public ClipTest
{
};

// Two jumps 50 ms apart give one pulse; the second still moves the last
// pulse, so a third rise 50 ms after the second is not reported either.
TEST_F(FxAnalysis, PulsesCloserThanTheMinimumAreDropped)
{
  std::vector<int16_t> samples(13230, 0);
  for (long i = 4410; i < 8820; ++i)
    samples[i] = i < 6615 ? 10000 : 30000;
  for (long i = 11466; i < 13230; ++i)
    samples[i] = 30000;
  CAudEvent* clip = NewClip();
  ASSERT_TRUE(AppendFile(clip, "jumps.wav", samples));
  CAudFxFindPulse pulses(AudGetStockPulse(0));
  ASSERT_EQ(1, pulses.Apply(0, clip, 0, -1));
  EXPECT_EQ((std::vector<long>{4851, 10000}), Points(pulses.GetPulsePoints()));
}

// Audio that never reaches the open level is one closed stretch over the
// whole range (from the clip's start in the range); a bad window fails.
TEST_F(FxAnalysis, QuietAudioIsOneClosedStretchAndBadWindowFails)
{
  CAudEvent* clip = NewClip();
  ASSERT_TRUE(AppendFile(clip, "quiet.wav", std::vector<int16_t>(70000, 9000)));
  {
    CAudFxGate gate(AudGetStockGate(0));
    ASSERT_EQ(1, gate.Apply(500, clip, 1000, 60500));
    EXPECT_EQ((std::vector<long>{1000, 60500}), Points(gate.GetTransitionPoints()));
  }
  AudGateParams bad = AudGetStockGate(0);
  bad.granularityMs = 0;
  CAudFxGate gate(bad);
  AudClearHR();
  EXPECT_EQ(0, gate.Apply(0, clip, 0, -1));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
  EXPECT_EQ(0, gate.GetTransitionPoints().GetLength());
  EXPECT_EQ(70000, clip->GetDuration());
}

// Each clip starts with an empty window: two clips of the same audio
// (silence, then a level of 20000 to the end) on one track give the same
// closed stretch, each before its own opening. The stock gate opens on the
// 221st loud sample (221 x 20000 reaches 441 x 10000), so the stretch ends
// 441 samples before that. Had the window kept the first clip's loud
// samples, they would be taken off the second clip's sum, which then never
// reached the open level.
TEST_F(FxAnalysis, EachClipStartsWithAnEmptyWindow)
{
  std::vector<int16_t> samples(3000, 0);
  samples.resize(23000, 20000);
  CAudEvent* first = NewClip();
  ASSERT_TRUE(AppendFile(first, "level1.wav", samples));
  CAudEvent* second = NewClip();
  ASSERT_TRUE(AppendFile(second, "level2.wav", samples));
  CAudTrack track;
  ASSERT_EQ(1, track.Add(0, first));
  ASSERT_EQ(1, track.Add(30000, second));
  CAudFxGate gate(AudGetStockGate(0));
  const int result = gate.Apply(&track, 1, 0, -1);
  track.RemoveAll();
  ASSERT_EQ(1, result) << std::hex << theAudHR;
  const long opened = 3000 + 220 - 441;
  EXPECT_EQ((std::vector<long>{0, opened, 30000, 30000 + opened}), Points(gate.GetTransitionPoints()));
}

// Gates with different windows live side by side: each finds with its own
// detector what it finds alone, also after the other is gone. The stock
// gate opens on the 221st sample of 20000 and places the opening 441
// samples before it; a 20 ms window opens on the 441st, 882 before it.
TEST_F(FxAnalysis, TwoGatesAtOnceKeepDetectorsOfTheirOwn)
{
  std::vector<int16_t> samples(3000, 0);
  samples.resize(23000, 20000);
  CAudEvent* clip = NewClip();
  ASSERT_TRUE(AppendFile(clip, "twogates.wav", samples));
  AudGateParams wide = AudGetStockGate(0);
  wide.granularityMs = 20;
  CAudFxGate stock(AudGetStockGate(0));
  CAudFxGate* other = new CAudFxGate(wide);
  ASSERT_EQ(1, stock.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  const std::vector<long> alone = Points(stock.GetTransitionPoints());
  EXPECT_EQ((std::vector<long>{0, 3000 + 220 - 441}), alone);
  ASSERT_EQ(1, other->Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  EXPECT_EQ((std::vector<long>{0, 3000 + 440 - 882}), Points(other->GetTransitionPoints()));
  delete other;
  // Results accumulate: the second run adds the same pair again.
  ASSERT_EQ(1, stock.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  std::vector<long> twice = alone;
  twice.insert(twice.end(), alone.begin(), alone.end());
  EXPECT_EQ(twice, Points(stock.GetTransitionPoints()));
}

// A long window times a loud level is beyond 32 bits: a 3 s window of
// 132300 samples with an open level of 20000 sums to 2646000000. The gate
// opens on the 88200th sample of 30000 and places the opening a window
// before it.
TEST_F(FxAnalysis, LongWindowsSumLoudLevelsWithoutOverflow)
{
  std::vector<int16_t> samples(150000, 0);
  samples.resize(250000, 30000);
  CAudEvent* clip = NewClip();
  ASSERT_TRUE(AppendFile(clip, "longwindow.wav", samples));
  AudGateParams params = AudGetStockGate(0);
  params.openLevel = params.closeLevel = 20000;
  params.granularityMs = 3000;
  CAudFxGate gate(params);
  ASSERT_EQ(1, gate.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  EXPECT_EQ((std::vector<long>{0, 150000 + 88199 - 132300}), Points(gate.GetTransitionPoints()));
}

} // namespace
