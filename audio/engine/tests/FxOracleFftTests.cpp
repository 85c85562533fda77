// The clip spectrum against numpy.fft.rfft (references made by the ctest
// step fx.oracle_inputs), and the inverse of the forward transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "audio/engine/effects/fft/AudFft.h"
#include "audio/engine/tests/ClipTestSupport.h"
#include "audio/engine/tests/FxTestSupport.h"

namespace {

const char* const kFftOracleCases[] = {"impulse0", "impulse77", "sine", "sines", "noise", "constant"};

class FxOracleFft : public ClipTest
{
};

// The tolerance: each of the nine stages multiplies by 16.16 twiddles that
// are truncated (off by up to 1/65536) and truncates the product; the split
// halves with truncation. Over 1024 full-scale samples (bins up to 2^25)
// that stays below 2^-12 of the largest bin plus 24 units.
TEST_F(FxOracleFft, ForwardMatchesNumpyAndInverseReturnsInput)
{
  for (const char* name : kFftOracleCases) {
    FX_REQUIRE_ORACLE(std::string("fft-") + name + ".txt");
    const std::vector<int16_t> samples = FxReadRaw<int16_t>(FxOraclePath(std::string("fft-") + name + ".raw"));
    ASSERT_EQ(1024u, samples.size());
    CAudEvent* clip = NewClip();
    // Two regions and a tail of silence past the transform's end.
    ASSERT_TRUE(AppendFile(clip, std::string(name) + "-a.wav", std::vector<int16_t>(samples.begin(), samples.begin() + 300)));
    ASSERT_TRUE(AppendFile(clip, std::string(name) + "-b.wav", std::vector<int16_t>(samples.begin() + 300, samples.end())));

    std::vector<long> spectrum(1024, 0x5a5a5a5a);
    ASSERT_EQ(1, clip->FFT(0, spectrum.data()));

    std::ifstream in(FxOraclePath(std::string("fft-") + name + ".txt"));
    std::vector<double> expected(1024);
    for (double& v : expected)
      ASSERT_TRUE(in >> v);
    const double largest = *std::max_element(expected.begin(), expected.end(),
                                             [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    const double tolerance = std::fabs(largest) / 4096.0 + 24.0;
    for (int i = 0; i < 1024; ++i)
      ASSERT_NEAR(expected[i], static_cast<double>(spectrum[i]), tolerance) << name << " value " << i;
    EXPECT_EQ(0, spectrum[1]) << name;

    // Back again: the input up to the truncation of both transforms (a few
    // units), with even samples raised and odd ones lowered by the sum of
    // the odd samples / 512 (bin 512 is not kept).
    ASSERT_EQ(1, AudIFFT(spectrum.data()));
    std::vector<int16_t> back(1024);
    std::memcpy(back.data(), spectrum.data(), 2048);
    long oddSum = 0;
    for (int i = 1; i < 1024; i += 2)
      oddSum += samples[i];
    const double offset = oddSum / 512.0;
    for (int i = 0; i < 1024; ++i) {
      // The samples are the low 16 bits: near full scale the offset wraps.
      double error = samples[i] + (i % 2 == 0 ? offset : -offset) - back[i];
      error -= 65536.0 * std::round(error / 65536.0);
      ASSERT_NEAR(0.0, error, 8.0) << name << " sample " << i;
    }
  }
}

} // namespace

// Without references: the edges of the clip spectrum.
class FxFftRange : public ClipTest
{
};

TEST_F(FxFftRange, StartAtEndGivesZerosAndBadStartsAreRefused)
{
  CAudEvent* clip = RampClip("ramp.wav", -500, 2000);
  std::vector<long> spectrum(1024, 77);
  ASSERT_EQ(1, clip->FFT(2000, spectrum.data()));
  EXPECT_EQ(std::vector<long>(1024, 0), spectrum);

  // The last 24 samples and 1000 zeros: bin 0 is their sum.
  ASSERT_EQ(1, clip->FFT(1976, spectrum.data()));
  long sum = 0;
  for (int v = -500 + 1976; v < -500 + 2000; ++v)
    sum += v;
  EXPECT_NEAR(sum, spectrum[0], 2);

  for (long start : {-1L, 2001L}) {
    std::vector<long> untouched(1024, 77);
    AudClearHR();
    EXPECT_EQ(0, clip->FFT(start, untouched.data())) << start;
    EXPECT_EQ(E_INVALIDARG, theAudHR);
    EXPECT_EQ(std::vector<long>(1024, 77), untouched);
  }
}
