// The reverb engine over 16-bit blocks on both paths: bypass, saturation,
// the tail's order, refused settings and the agreement of the two paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "plugins/effectrix/tests/EffectrixTestSupport.h"

namespace {

std::vector<short> Noise(size_t count, int amplitude, uint32_t seed = 7)
{
    std::vector<short> samples(count);
    for (short& x : samples) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<short>((static_cast<int32_t>(seed) >> 16) * amplitude / 32768);
    }
    return samples;
}

class ReverbPaths : public testing::TestWithParam<int>
{
};

TEST_P(ReverbPaths, WetZeroDryOneLeavesTheBlockBitIdenticalAndHasNoTail)
{
    ReverbPtr engine = MakeReverb(GetParam());
    engine->SetWetGain(0);
    engine->SetDryGain(1.0);
    std::vector<short> in = Noise(10000, 32767);
    std::vector<short> block = in;
    ASSERT_EQ(1, engine->Process(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(in, block);
    int produced = 5;
    EXPECT_EQ(0, engine->GetTail(block.data(), 1000, &produced));
    EXPECT_EQ(0, produced);
}

TEST_P(ReverbPaths, AZeroLengthBlockIsAcceptedAndChangesNothing)
{
    ReverbPtr engine = MakeReverb(GetParam());
    short sample = 1234;
    EXPECT_EQ(1, engine->Process(&sample, 0));
    EXPECT_EQ(1234, sample);
}

TEST_P(ReverbPaths, AFullScaleInputSaturatesAndNeverWraps)
{
    // The same input at full gains (wet 0.99, dry 0.95) and at half gains:
    // the mix is linear in the gains, so the full output is twice the half
    // one where that fits, and saturated with the same sign where not.
    std::vector<short> in(44100);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = (i / 300) % 2 ? -32768 : 32767;
    std::vector<short> full = in, half = in;
    ReverbPtr loud = MakeReverb(GetParam());
    loud->SetWetGain(0.99);
    loud->SetDryGain(0.95);
    ReverbPtr quiet = MakeReverb(GetParam());
    quiet->SetWetGain(0.495);
    quiet->SetDryGain(0.475);
    ASSERT_EQ(1, loud->Process(full.data(), 44100));
    ASSERT_EQ(1, quiet->Process(half.data(), 44100));
    int saturated = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const int twice = 2 * half[i];
        if (twice > 32767 + 8) {
            ASSERT_EQ(32767, full[i]) << i;
            ++saturated;
        } else if (twice < -32768 - 8) {
            ASSERT_EQ(-32768, full[i]) << i;
            ++saturated;
        } else {
            ASSERT_NEAR(twice, full[i], 8) << i;
        }
    }
    EXPECT_GT(saturated, 1000);
}

TEST_P(ReverbPaths, DryZeroWetOneGivesTheWetSignalAlone)
{
    ReverbPtr wetOnly = MakeReverb(GetParam());
    wetOnly->SetDryGain(0);
    wetOnly->SetWetGain(1.0);
    ReverbPtr mixed = MakeReverb(GetParam());
    mixed->SetDryGain(1.0);
    mixed->SetWetGain(1.0);
    std::vector<short> in = Noise(8000, 8000);
    std::vector<short> wet = in, both = in;
    ASSERT_EQ(1, wetOnly->Process(wet.data(), 8000));
    ASSERT_EQ(1, mixed->Process(both.data(), 8000));
    // The first comb answers after 2207 samples: before that, silence.
    for (int i = 0; i < 2207; ++i)
        ASSERT_EQ(0, wet[i]) << i;
    for (int i = 0; i < 8000; ++i)
        ASSERT_NEAR(both[i], wet[i] + in[i], 1) << i;
}

TEST_P(ReverbPaths, WithoutReflectionsTheOutputDoesNotDependOnHowTheInputIsCutIntoBlocks)
{
    // Hosts hand the engine blocks of their own sizes (a filter graph's
    // buffers, a mix block's stretch): on the room the effect runs (no early
    // reflections) the same input gives the same output in one block and in
    // blocks of mixed sizes. (The reflections take the input's running mean
    // once per block, so with them the cut shows.)
    ReverbPtr whole = MakeReverb(GetParam());
    ReverbPtr pieces = MakeReverb(GetParam());
    ASSERT_EQ(nullptr, whole->GetEarlyReflections());
    const std::vector<short> in = Noise(30000, 20000);
    std::vector<short> one = in, cut = in;
    ASSERT_EQ(1, whole->Process(one.data(), static_cast<int>(one.size())));
    const int sizes[] = {1, 7, 1000, 4096, 333, 16384};
    size_t at = 0;
    for (int k = 0; at < cut.size(); ++k) {
        const int n = static_cast<int>(std::min<size_t>(sizes[k % 6], cut.size() - at));
        ASSERT_EQ(1, pieces->Process(cut.data() + at, n));
        at += n;
    }
    EXPECT_EQ(one, cut);
}

TEST_P(ReverbPaths, TheTailRunsTheCombsThenEachAllpassThenEnds)
{
    ReverbPtr engine = MakeReverb(GetParam());
    std::vector<short> block = Noise(4410, 20000);
    ASSERT_EQ(1, engine->Process(block.data(), 4410));
    int longestComb = 0;
    for (int i = 0; i < 6; ++i)
        longestComb = std::max(longestComb, engine->GetComb(i).GetTailLength());
    const int expected = longestComb + engine->GetAllpass(0)->GetTailLength() +
                         engine->GetAllpass(1)->GetTailLength();
    int produced = 0, total = 0;
    std::vector<short> tail(1000);
    while (engine->GetTail(tail.data(), 1000, &produced)) {
        ASSERT_GT(produced, 0);
        total += produced;
    }
    EXPECT_EQ(expected, total);
    EXPECT_EQ(0, engine->GetTail(tail.data(), 1000, &produced));
    EXPECT_EQ(0, produced);
    // A reset starts a new tail.
    engine->Reset();
    EXPECT_EQ(1, engine->GetTail(tail.data(), 1000, &produced));
    EXPECT_EQ(1000, produced);
}

TEST_P(ReverbPaths, WithReflectionsTheTailStartsWithTheirRing)
{
    ReverbPtr engine = MakeReverb(GetParam());
    ASSERT_EQ(S_OK, engine->SetPreset(3));
    engine->Reset();
    std::vector<short> block = Noise(4410, 20000);
    ASSERT_EQ(1, engine->Process(block.data(), 4410));
    int produced = 0;
    std::vector<short> tail(10000);
    ASSERT_EQ(1, engine->GetTail(tail.data(), 10000, &produced));
    EXPECT_EQ(engine->GetEarlyReflections()->GetLongestDelay(), produced);
}

TEST_P(ReverbPaths, ADecayOutsideWhatTheCombsTakeOrNotANumberIsRefused)
{
    ReverbPtr engine = MakeReverb(GetParam());
    ASSERT_EQ(S_OK, engine->SetDecay(2.0));
    for (double decay : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), 0.1, 0.2, 100.5, 5e6}) {
        EXPECT_EQ(E_INVALIDARG, engine->SetDecay(decay)) << decay;
        EXPECT_DOUBLE_EQ(2.0, engine->GetDecay());
    }
    std::vector<short> block = Noise(1000, 1000);
    EXPECT_EQ(1, engine->Process(block.data(), 1000));
}

TEST_P(ReverbPaths, ARateWhoseDampingReachesOneFailsTheRebuildNotTheProcess)
{
    ReverbPtr engine = MakeReverb(GetParam());
    WAVEFORMATEX high = MonoFormat(192000);
    EXPECT_EQ(0, engine->SetSampleRate(&high));
    EXPECT_EQ(192000, engine->GetSampleRate());
    std::vector<short> block = Noise(1000, 1000);
    std::vector<short> before = block;
    EXPECT_EQ(0, engine->Process(block.data(), 1000));
    EXPECT_EQ(before, block);
    int produced = 3;
    EXPECT_EQ(0, engine->GetTail(block.data(), 1000, &produced));
    EXPECT_EQ(0, produced);
    WAVEFORMATEX usual = MonoFormat(44100);
    EXPECT_EQ(1, engine->SetSampleRate(&usual));
    EXPECT_EQ(1, engine->Process(block.data(), 1000));
}

TEST_P(ReverbPaths, TheSameRateDoesNotRebuild)
{
    ReverbPtr engine = MakeReverb(GetParam());
    std::vector<short> block = Noise(3000, 10000);
    ASSERT_EQ(1, engine->Process(block.data(), 3000));
    const int remaining = engine->GetComb(0).GetRemainingTail();
    WAVEFORMATEX same = MonoFormat(44100);
    EXPECT_EQ(1, engine->SetSampleRate(&same));
    // A rebuild would have cleared the combs: their ring goes on.
    std::vector<short> silence(3000, 0);
    engine->SetDryGain(0);
    ASSERT_EQ(1, engine->Process(silence.data(), 3000));
    int energy = 0;
    for (short x : silence)
        energy += x != 0;
    EXPECT_GT(energy, 100);
    EXPECT_EQ(remaining, engine->GetComb(0).GetRemainingTail());
}

INSTANTIATE_TEST_SUITE_P(FixedAndFloat, ReverbPaths, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return info.param ? "Float" : "Fixed"; });

TEST(ReverbPathAgreement, FixedAndFloatAgreeWithinTheStatedErrorForEveryRoom)
{
    // Noise and its tail through both paths of each room; the difference
    // between the paths, in dB below the float output. The fixed path's tap
    // weights are rounded to 1/128 and its comb bank scales by 21/128
    // instead of 1/6, and its 16.16 loop gains are truncated: the longer
    // the decay and the wetter the room, the more the paths part. Cosmos (5
    // s, wet 0.99, dry 0.05) is the far end (measured: -51 dB for Room down
    // to -32 dB for Cosmos; the fixed output 0.1% to 4% quieter).
    const double maxErrorDb[CReverbEngine::PresetCount] = {-48, -39, -40, -41, -35, -36, -33, -29};
    for (int preset = 0; preset < CReverbEngine::PresetCount; ++preset) {
        ReverbPtr fixed = MakeReverb(0);
        ReverbPtr floating = MakeReverb(1);
        ASSERT_EQ(S_OK, fixed->SetPreset(preset));
        ASSERT_EQ(S_OK, floating->SetPreset(preset));
        fixed->Reset();
        floating->Reset();
        std::vector<short> in = Noise(22050, 12000, 11 + preset);
        std::vector<short> a = RenderReverb(*fixed, in);
        std::vector<short> b = RenderReverb(*floating, in);
        ASSERT_EQ(a.size(), b.size());
        double signal = 0, error = 0, fixedEnergy = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            signal += double(b[i]) * b[i];
            fixedEnergy += double(a[i]) * a[i];
            error += double(a[i] - b[i]) * (a[i] - b[i]);
        }
        const double errorDb = 10 * std::log10(error / signal);
        EXPECT_LT(errorDb, maxErrorDb[preset])
            << "preset " << preset << ", fixed/float energy " << fixedEnergy / signal;
    }
}

}
