// The filter designer and FilterIIR on their own: what a design refuses,
// how many sections each kind gives, gains at the reference points, and the
// cascade's state carried from call to call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/engine/effects/filters/FilterFactory.h"
#include "audio/engine/effects/filters/FilterIIR.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/tests/FxTestSupport.h"

namespace {

struct DesignCase
{
  const char* name;
  AudEqParams band;
  unsigned rate;
  HRESULT result;  // S_OK: designed
  int stages;
};

const DesignCase kDesignCases[] = {
  {"no sections", {AudEqFamilyButterworth, AudEqLowPass, 1000, 0, 0, 0, -96}, 44100, E_INVALIDARG, 0},
  {"negative sections", {AudEqFamilyButterworth, AudEqLowPass, 1000, 0, -2, 0, -96}, 44100, E_INVALIDARG, 0},
  {"cutoff at half the rate", {AudEqFamilyButterworth, AudEqLowPass, 22050, 0, 1, 0, -96}, 44100, S_OK, 1},
  {"cutoff past half the rate", {AudEqFamilyButterworth, AudEqLowPass, 22051, 0, 1, 0, -96}, 44100, E_INVALIDARG, 0},
  {"unused frequency 2 past half", {AudEqFamilyChebyshev, AudEqHighPass, 1000, 22051, 1, 0, -96}, 44100, E_INVALIDARG, 0},
  {"negative frequency", {AudEqFamilyButterworth, AudEqBandPass, -5, 1000, 1, 0, -96}, 44100, E_INVALIDARG, 0},
  {"odd rate halves down", {AudEqFamilyButterworth, AudEqHighPass, 11026, 0, 1, 0, -96}, 22051, E_INVALIDARG, 0},
  {"resonator past half", {AudEqFamilyResonator, AudEqBandPass, 100, 30000, 1, 0, 0}, 44100, E_INVALIDARG, 0},
  {"low-pass 3", {AudEqFamilyButterworth, AudEqLowPass, 1000, 0, 3, 0, -96}, 44100, S_OK, 3},
  {"high-pass 2", {AudEqFamilyChebyshev, AudEqHighPass, 1000, 0, 2, 0, -96}, 44100, S_OK, 2},
  {"band-pass 2", {AudEqFamilyButterworth, AudEqBandPass, 1000, 2000, 2, 0, -96}, 44100, S_OK, 4},
  {"band-stop 3", {7, AudEqBandStop, 3000, 1000, 3, 0, -96}, 44100, S_OK, 6},
  {"band-stop without floor", {AudEqFamilyChebyshev, AudEqBandStop, 1000, 3000, 1, 0, -400}, 44100, S_OK, 2},
  {"resonator of 4 sections", {AudEqFamilyResonator, AudEqBandPass, 900, 1100, 4, 0, 0}, 44100, S_OK, 1},
};

class FxFilterDesign : public testing::TestWithParam<DesignCase>
{
};

TEST_P(FxFilterDesign, DesignsOrRefuses)
{
  const DesignCase& c = GetParam();
  CFilterFactory factory;
  AudClearHR();
  const int result = factory.Design(c.rate, c.band);
  if (c.result != S_OK) {
    EXPECT_EQ(0, result);
    EXPECT_EQ(c.result, theAudHR);
    EXPECT_EQ(0, factory.GetStageCount());
    EXPECT_EQ(nullptr, factory.GetStages());
    return;
  }
  ASSERT_EQ(1, result) << std::hex << theAudHR;
  EXPECT_EQ(c.stages, factory.GetStageCount());
  for (int i = 0; i < factory.GetStageCount(); ++i) {
    EXPECT_EQ(0, factory.GetStages()[i].w1);
    EXPECT_EQ(0, factory.GetStages()[i].w2);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FxFilterDesign, testing::ValuesIn(kDesignCases),
                         [](const testing::TestParamInfo<DesignCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch)))
                               ch = '_';
                           return name;
                         });

// Gains at the point where each kind is normalized: g1 for Butterworth,
// 0.5 dB below it for Chebyshev; a finite floor settles at half the floor's
// decibels; band-stops are normalized at Nyquist below a quarter of the
// rate, at DC above it.
TEST(FxFilterGain, ReferencePointsAndFloor)
{
  struct GainCase
  {
    AudEqParams band;
    double hz;
    double db;
  };
  const double cheb = -0.5;
  const GainCase cases[] = {
    {{AudEqFamilyButterworth, AudEqLowPass, 1000, 0, 1, 0, -96}, 0.0, 0.0},
    {{AudEqFamilyButterworth, AudEqLowPass, 1000, 0, 1, 6, -96}, 0.0, 6.0},
    {{AudEqFamilyButterworth, AudEqLowPass, 1000, 0, 2, 0, -60}, 22050.0, -30.0},
    {{AudEqFamilyChebyshev, AudEqLowPass, 2000, 0, 2, 0, -96}, 0.0, cheb},
    {{AudEqFamilyChebyshev, AudEqHighPass, 2000, 0, 2, -3, -96}, 22050.0, -3.0 + cheb},
    {{AudEqFamilyButterworth, AudEqBandStop, 3000, 5000, 1, 0, -96}, 22050.0, 0.0},
    {{AudEqFamilyButterworth, AudEqBandStop, 13000, 15000, 1, 0, -96}, 0.0, 0.0},
    {{AudEqFamilyResonator, AudEqBandPass, 900, 1100, 1, 0, 0}, 1000.0, 0.0},
  };
  for (const GainCase& c : cases) {
    CFilterFactory factory;
    ASSERT_EQ(1, factory.Design(44100, c.band));
    const double db =
      20.0 * std::log10(FxSectionsMagnitude(factory.GetStages(), factory.GetStageCount(), c.hz, 44100.0));
    // 16.16 coefficients: the gains are exact to about 0.01 dB.
    EXPECT_NEAR(c.db, db, 0.02) << "family " << c.band.family << " type " << c.band.bandType << " at " << c.hz;
  }
}

// A copy owns its sections: they outlive the factory they were copied from.
TEST(FxFilterFactory, CopyKeepsItsOwnDesign)
{
  const AudEqParams band = {AudEqFamilyChebyshev, AudEqBandPass, 1000, 3000, 2, 0, -80};
  auto* original = new CFilterFactory;
  ASSERT_EQ(1, original->Design(44100, band));
  const std::vector<IIR> stages(original->GetStages(), original->GetStages() + original->GetStageCount());
  CFilterFactory copy(*original);
  CFilterFactory assigned;
  assigned = *original;
  delete original;
  for (const CFilterFactory* f : {&copy, &assigned}) {
    ASSERT_EQ(static_cast<int>(stages.size()), f->GetStageCount());
    ASSERT_NE(nullptr, f->GetStages());
    EXPECT_EQ(0, std::memcmp(stages.data(), f->GetStages(), stages.size() * sizeof(IIR)));
  }
}

// Design values beyond the 16.16 range keep their sign at the nearest value
// that fits. A wide resonator with a pass-band gain of 100 dB asks for a
// gain coefficient of about 51000, which a wrapped conversion would turn
// into the most negative one.
TEST(FxFilterFactory, OutOfRangeValuesSaturate)
{
  const struct
  {
    double value;
    int32_t fixed;
  } cases[] = {{1.0, 65536},          {-1.5, -98304},         {-1.9 / 65536, -1},
               {40000.0, INT32_MAX},  {-40000.0, INT32_MIN},  {32768.0, INT32_MAX},
               {-32768.0, INT32_MIN}, {std::nan(""), 0}};
  for (const auto& c : cases)
    EXPECT_EQ(c.fixed, CFilterFactory::ToFixed(c.value)) << c.value;
  CFilterFactory factory;
  ASSERT_EQ(1, factory.Design(44100, {AudEqFamilyResonator, AudEqBandPass, 1000, 9000, 1, 100, 0}));
  EXPECT_EQ(INT32_MAX, factory.GetStages()[0].gain);
}

// The cascade's state carries from call to call: a signal filtered in
// pieces comes out as filtered at once; a step settles at the DC gain.
TEST(FxFilterIIR, PiecesEqualOneRunAndStepSettles)
{
  const AudEqParams band = {AudEqFamilyButterworth, AudEqLowPass, 2000, 0, 2, -6, -96};
  CFilterFactory factory;
  ASSERT_EQ(1, factory.Design(44100, band));
  std::vector<IIR> whole(factory.GetStages(), factory.GetStages() + factory.GetStageCount());
  std::vector<IIR> pieces = whole;

  std::vector<short> signal(5000);
  for (size_t i = 0; i < signal.size(); ++i)
    signal[i] = static_cast<short>(i < 2500 ? ((i * 7919) % 20001) - 10000 : 16000);
  std::vector<short> once = signal;
  std::vector<short> split = signal;
  FilterIIR(whole.data(), static_cast<int>(whole.size()), once.data(), static_cast<int>(once.size()));
  int at = 0;
  for (int len : {1, 999, 1500, 2500}) {
    FilterIIR(pieces.data(), static_cast<int>(pieces.size()), split.data() + at, len);
    at += len;
  }
  EXPECT_EQ(once, split);
  // -6 dB of a step of 16000 (fixed-point truncation costs a few units).
  EXPECT_NEAR(16000 * std::pow(10.0, -6.0 / 20.0), once.back(), 8.0);
}

} // namespace

namespace {

// Filter plug-ins look FilterIIR up by its plain name (in the 32-bit build
// the library exports it under that name beside its decorated one).
TEST(FxFilterIIR, IsExportedByItsPlainName)
{
  HMODULE engine = GetModuleHandleA("VLWAUD.DLL");
  ASSERT_NE(nullptr, engine);
  EXPECT_EQ(reinterpret_cast<void*>(&FilterIIR),
            reinterpret_cast<void*>(GetProcAddress(engine, "FilterIIR")));
}

} // namespace
