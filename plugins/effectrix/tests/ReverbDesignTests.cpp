// The reverb's design numbers: prime delays, comb damping, tap delays, the
// built-in rooms and the QFX.INI setting.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "plugins/effectrix/Reverb/ReverbMath.h"
#include "plugins/effectrix/Reverb/ReverbSettings.h"
#include "plugins/effectrix/tests/EffectrixTestSupport.h"

namespace {

// One sample rate with the delays, in samples, that the six combs and two all-passes must have
// there.
struct DelayCase
{
    DWORD rate;
    int combs[6];
    int allpasses[2];
};

// A delay is its milliseconds turned into samples, rounded, then raised to the next prime. At
// 44100 Hz, 78 ms is 3439.8, rounds to 3440 and becomes 3449; 6 ms is 264.6, rounds to 265 and
// becomes 269.
const DelayCase kDelayCases[] = {
    {44100, {3449, 3181, 2999, 2693, 2473, 2207}, {269, 89}},
    {48000, {3761, 3457, 3271, 2939, 2689, 2411}, {293, 97}},
};

// Google Test finds this overload by argument-dependent lookup and prints the rate for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const DelayCase& c, std::ostream* os)
{
    *os << c.rate << " Hz";
}

class ReverbDelays : public testing::TestWithParam<DelayCase>
{
};

TEST_P(ReverbDelays, AreTheNextPrimesOfTheDesignMilliseconds)
{
    const DelayCase& c = GetParam();
    // The delays depend on the rate alone, so the fixed and the float engine must agree on them.
    for (int bFloat : {0, 1}) {
        ReverbPtr engine = MakeReverb(bFloat, c.rate);
        ASSERT_TRUE(engine);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.combs[i], engine->GetComb(i).GetDelay()) << "comb " << i;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(c.allpasses[i], engine->GetAllpass(i)->GetDelay()) << "all-pass " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ReverbDelays, testing::ValuesIn(kDelayCases));

TEST(ReverbMath, NextPrimeStartsAtTheNumberAndStepsOverEvens)
{
    // A number that is already prime comes back as it is, and so do values below 4, negative ones
    // included. From 878 the search goes to 879, which is 3 * 293, and stops at 881.
    const int cases[][2] = {{-5, -5}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {9, 11},
                            {878, 881}, {1561, 1567}, {3083, 3083}, {3510, 3511}, {3515, 3517}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], NextPrime(c[0])) << c[0];
}

TEST(ReverbMath, MulDivRoundsToNearest)
{
    EXPECT_EQ(3440, RoundedMulDiv(44100, 78, 1000));    // 3439.8
    EXPECT_EQ(265, RoundedMulDiv(44100, 6, 1000));      // 264.6
    EXPECT_EQ(3, RoundedMulDiv(5, 1, 2));               // halves away from zero
    EXPECT_EQ(-3, RoundedMulDiv(-5, 1, 2));
    // A zero divisor gives -1 instead of a division fault.
    EXPECT_EQ(-1, RoundedMulDiv(1, 1, 0));
}

TEST(ReverbMath, CombDampingRunsFromTheLongestToTheShortestComb)
{
    // The tolerance is half a unit in the fourth decimal, the precision the expected values are
    // written to.
    EXPECT_NEAR(0.4108, CombDamping(44100, 0), 5e-5);
    EXPECT_NEAR(0.4963, CombDamping(44100, 5), 5e-5);
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(CombDamping(44100, i), CombDamping(44100, i - 1));
    // The engine must use this same damping as the first gain of each comb, stored in single
    // precision.
    ReverbPtr engine = MakeReverb(1);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(CombDamping(44100, i), engine->GetComb(i).GetG1());
}

// A comb's two gains share one loop: G1 is the damping and G2 is what it leaves, times the
// feedback. At a decay of 2.0 the feedback is 0.817, so comb 0 with G1 0.4108 gets G2 of about
// 0.4814. Their sum, 0.892, stays below 1, which is what lets the ring die away.
TEST(ReverbMath, TheCombFeedbackFollowsTheDecay)
{
    ReverbPtr engine = MakeReverb(1);
    ASSERT_EQ(S_OK, engine->SetDecay(2.0));
    const double feedback = 1.0 - 0.366 / 2.0;
    for (int i = 0; i < 6; ++i) {
        const CCombFilter& comb = engine->GetComb(i);
        EXPECT_FLOAT_EQ(static_cast<float>((1.0 - comb.GetG1()) * feedback), comb.GetG2());
        // The tail is worked out from the sum of both gains, since that is the most the loop can
        // keep on each pass.
        EXPECT_EQ(CReverbDelayLine::TailLengthOf(comb.GetDelay(), comb.GetG1() + comb.GetG2()),
                  comb.GetTailLength());
    }
}

struct TapCase
{
    int preset;
    int taps;
    int first;
    int longest;
};

TEST(ReverbDesign, TapDelaysAt44100AreTheNextPrimes)
{
    ReverbPtr engine = MakeReverb(0);
    ASSERT_EQ(S_OK, engine->SetPreset(2));    // six taps
    const CEarlyReflections* early = engine->GetEarlyReflections();
    ASSERT_NE(nullptr, early);
    const int six[] = {881, 1567, 1721, 1831, 3083, 3511};
    ASSERT_EQ(6, early->GetTapCount());
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(six[k], early->GetTapDelay(k));
    EXPECT_EQ(3511, early->GetLongestDelay());

    ASSERT_EQ(S_OK, engine->SetPreset(1));    // eighteen taps
    // The pointer is fetched again because the preset change goes from six taps to eighteen, and
    // the old one may no longer be the current reflections.
    early = engine->GetEarlyReflections();
    ASSERT_NE(nullptr, early);
    EXPECT_EQ(18, early->GetTapCount());
    EXPECT_EQ(3517, early->GetLongestDelay());
}

TEST(ReverbDesign, TheDefaultRoomHasNoReflectionsAndOneLowPass)
{
    for (int bFloat : {0, 1}) {
        ReverbPtr engine = MakeReverb(bFloat);
        EXPECT_EQ(0, engine->GetPreset());
        // A null pointer is how the engine says that a room has no early reflections, so callers
        // must test it before use.
        EXPECT_EQ(nullptr, engine->GetEarlyReflections());
        EXPECT_GE(engine->GetEqualiserSectionCount(), 1);
        EXPECT_DOUBLE_EQ(0.3, engine->GetDecay());
        EXPECT_DOUBLE_EQ(0.61, engine->GetWetGain());
        EXPECT_DOUBLE_EQ(0.95, engine->GetDryGain());
        EXPECT_EQ(bFloat, engine->IsFloatingPoint());
    }
}

TEST(ReverbDesign, PresetsOutsideTheTableAreRefused)
{
    ReverbPtr engine = MakeReverb(1);
    // The test starts from a room other than the default, so that a refused call falling back to
    // room 0 would show. A refusal leaves both the preset number and its decay as they were.
    ASSERT_EQ(S_OK, engine->SetPreset(4));
    EXPECT_EQ(E_INVALIDARG, engine->SetPreset(8));
    EXPECT_EQ(E_INVALIDARG, engine->SetPreset(-1));
    EXPECT_EQ(4, engine->GetPreset());
    EXPECT_DOUBLE_EQ(0.82, engine->GetDecay());
}

TEST(ReverbDesign, EveryRoomBuildsOnBothPathsAtTheHostRates)
{
    for (int bFloat : {0, 1})
        for (DWORD rate : {11025u, 22050u, 44100u, 48000u}) {
            // One engine goes through all the rooms of a rate, so each room after the first is
            // also built over the one before it.
            ReverbPtr engine = MakeReverb(bFloat, rate);
            for (int preset = 0; preset < CReverbEngine::PresetCount; ++preset)
                EXPECT_EQ(S_OK, engine->SetPreset(preset)) << rate << " preset " << preset;
        }
}

TEST(ReverbSettings, FloatingPointComesFromTheReverbSectionOfQfxIni)
{
    // A file of this process's own in the temporary folder.
    char folder[MAX_PATH];
    // The path must be a full one, because the profile functions look for a bare file name in the
    // Windows directory. GetTempPathA ends its result with a backslash, so the name is appended
    // directly.
    ASSERT_NE(0u, GetTempPathA(sizeof folder, folder));
    char full[MAX_PATH];
    std::snprintf(full, sizeof full, "%sQFX-%lu.INI", folder, static_cast<unsigned long>(GetCurrentProcessId()));
    // A file left by an earlier process with the same id would spoil the next check, which needs
    // the file to be absent: a missing setting means floating point.
    DeleteFileA(full);
    EXPECT_EQ(1, ReadReverbFloatingPoint(full));
    // The setting is read as a flag: any number but zero selects the float path, and 7 comes back
    // as 1.
    const struct { const char* text; int expected; } cases[] = {{"0", 0}, {"1", 1}, {"7", 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WritePrivateProfileStringA("Reverb", "FloatingPoint", c.text, full));
        EXPECT_EQ(c.expected, ReadReverbFloatingPoint(full)) << "\"" << c.text << "\"";
    }
    DeleteFileA(full);
    // No QFX.INI beside the test program: the float path.
    EXPECT_EQ(1, ReadReverbFloatingPoint());
}

}
