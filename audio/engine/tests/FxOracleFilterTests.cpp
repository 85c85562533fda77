// Designed filters against scipy.signal (references made by the ctest step
// fx.oracle_inputs): the magnitude response of every band of the table, and
// a sox-made sweep filtered by FilterIIR against scipy's sosfilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "audio/engine/effects/filters/FilterFactory.h"
#include "audio/engine/effects/filters/FilterIIR.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/tests/FxTestSupport.h"

namespace {

struct Band
{
  AudEqParams params;
  unsigned rate;
};

std::string Describe(const Band& b)
{
  std::ostringstream text;
  text << "family " << b.params.family << " type " << b.params.bandType << " " << b.params.frequency1 << "/"
       << b.params.frequency2 << " Hz, " << b.params.sections << " sections, " << b.params.passGainDb << "/"
       << b.params.stopGainDb << " dB at " << b.rate;
  return text.str();
}

bool ReadBand(std::istream& in, Band* band)
{
  AudEqParams& p = band->params;
  return static_cast<bool>(in >> p.family >> p.bandType >> p.frequency1 >> p.frequency2 >> p.sections >>
                           p.passGainDb >> p.stopGainDb >> band->rate);
}

// The magnitude of each band of the table, at about 100 frequencies from
// 20 Hz to just below half the rate, and at its edges. The tolerance is
// that of the 16.16 coefficients: a coefficient is off by up to 1/65536,
// which moves poles near the unit circle; 0.5 % of the pass-band gain (or
// 0.2 dB where the response is above a tenth of it) covers every band here.
TEST(FxOracleFilters, MagnitudeMatchesScipy)
{
  FX_REQUIRE_ORACLE("filters.txt");
  std::ifstream in(FxOraclePath("filters.txt"));
  std::string word;
  int bands = 0;
  while (in >> word) {
    ASSERT_EQ("band", word);
    Band band;
    int count = 0;
    ASSERT_TRUE(ReadBand(in, &band) && (in >> count));
    CFilterFactory factory;
    ASSERT_EQ(1, factory.Design(band.rate, band.params)) << Describe(band) << std::hex << theAudHR;
    const double g1 = std::pow(10.0, band.params.passGainDb / 20.0);
    double worst = 0.0;
    for (int i = 0; i < count; ++i) {
      double hz = 0.0;
      double expected = 0.0;
      ASSERT_TRUE(in >> hz >> expected);
      const double got = FxSectionsMagnitude(factory.GetStages(), factory.GetStageCount(), hz, band.rate);
      EXPECT_NEAR(expected, got, 0.005 * g1) << Describe(band) << " at " << hz << " Hz";
      if (expected > 0.1 * g1) {
        EXPECT_NEAR(20.0 * std::log10(expected), 20.0 * std::log10(got), 0.2) << Describe(band) << " at " << hz;
      }
      worst = std::max(worst, std::fabs(expected - got) / g1);
    }
    RecordProperty("worst" + std::to_string(bands), std::to_string(worst));
    ++bands;
  }
  EXPECT_GE(bands, 20);
}

// The sweep (20 Hz to 20 kHz over one second at 44100 Hz) through FilterIIR
// against sosfilt in double precision: the fixed-point cascade truncates
// each product, so its output may stray by a few units per section plus
// the effect of the coefficients' rounding on the response (under 0.5 % of
// full scale here); the rms error is much smaller.
TEST(FxOracleFilters, SweepMatchesSosfilt)
{
  FX_REQUIRE_ORACLE("sweeps.txt");
  const std::vector<int16_t> sweep = FxReadRaw<int16_t>(FxOraclePath("sweep.raw"));
  ASSERT_EQ(44100u, sweep.size());
  std::ifstream in(FxOraclePath("sweeps.txt"));
  int index = 0;
  int sweeps = 0;
  while (in >> index) {
    Band band;
    ASSERT_TRUE(ReadBand(in, &band));
    const std::vector<float> expected = FxReadRaw<float>(FxOraclePath("sweep-" + std::to_string(index) + ".f32"));
    ASSERT_EQ(sweep.size(), expected.size());
    CFilterFactory factory;
    ASSERT_EQ(1, factory.Design(band.rate, band.params)) << Describe(band);
    std::vector<IIR> sections(factory.GetStages(), factory.GetStages() + factory.GetStageCount());
    std::vector<short> out(sweep.begin(), sweep.end());
    FilterIIR(sections.data(), static_cast<int>(sections.size()), out.data(), static_cast<int>(out.size()));
    double worst = 0.0;
    double squares = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
      const double error = std::fabs(out[i] - expected[i]);
      worst = std::max(worst, error);
      squares += error * error;
    }
    const double rms = std::sqrt(squares / out.size());
    EXPECT_LE(worst, 160.0) << Describe(band);
    EXPECT_LE(rms, 16.0) << Describe(band);
    ++sweeps;
  }
  EXPECT_GE(sweeps, 5);
}

} // namespace
