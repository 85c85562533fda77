// The reverb's delay elements: combs, all-passes and early reflections on
// both arithmetic paths.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/effectrix/Fixed/FixedCell.h"
#include "plugins/effectrix/Float/FloatCell.h"
#include "plugins/effectrix/Reverb/AllpassFilter.h"
#include "plugins/effectrix/Reverb/CombKernels.h"
#include "plugins/effectrix/Reverb/EarlyReflections.h"
#include "plugins/effectrix/Reverb/ReverbMath.h"

namespace {

// The memory is the next power of two above the delay, 512 for 269 samples. The tail comes from
// the delay and the gain together and must be the same length on both arithmetic paths.
TEST(ReverbAllpass, ATailOf269SamplesAtGain07Lasts3920Samples)
{
    CAllpassFilter allpass;
    ASSERT_EQ(1, allpass.Setup(44100, 269));
    EXPECT_EQ(512, allpass.GetMemorySize());
    EXPECT_EQ(3920, allpass.GetTailLength());
    EXPECT_EQ(CAllpassFilter::GainFixed, allpass.GetFixedGain());
    for (int bFloat : {0, 1}) {
        // Reset starts the tail again. Without it the second pass would find the tail already used
        // up by the first.
        allpass.Reset();
        std::vector<int32_t> fixedOut(1000);
        std::vector<float> floatOut(1000);
        int total = 0, produced = 0;
        // A tail call returns nonzero while it still delivers samples, even for a short last
        // block: here 1000, 1000, 1000 and 920. The fifth call returns 0 and sets produced to 0.
        while (bFloat ? allpass.TailFloat(floatOut.data(), 1000, &produced)
                      : allpass.TailFixed(fixedOut.data(), 1000, &produced))
            total += produced;
        EXPECT_EQ(3920, total);
        EXPECT_EQ(0, produced);
        // A finished tail stays finished until the next Reset, also when the other path is the one
        // that ran it out.
        EXPECT_EQ(0, allpass.TailFixed(fixedOut.data(), 1000, &produced));
    }
}

TEST(ReverbAllpass, PassesAllFrequenciesAtUnitGain)
{
    // A long noise burst keeps its energy through the all-pass (float path).
    CAllpassFilter allpass;
    ASSERT_EQ(1, allpass.Setup(44100, 89));
    std::vector<float> in(44100), out(44100);
    uint32_t seed = 1;
    // The generator wraps modulo 2^32 and has a fixed seed, so each run sees the same noise. Read
    // as signed and divided by 2^32, it lies between -0.5 and 0.5.
    for (float& x : in) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<int32_t>(seed) / 4294967296.0f;
    }
    ASSERT_EQ(1, allpass.ProcessFloat(in.data(), out.data(), 44100));
    double inEnergy = 0, outEnergy = 0;
    for (int i = 0; i < 44100; ++i) {
        inEnergy += double(in[i]) * in[i];
        outEnergy += double(out[i]) * out[i];
    }
    // The ratio is not exactly 1, since what still circulates in the delay line at the end is not
    // counted. With a delay of 89 samples against 44100 that part is small.
    EXPECT_NEAR(1.0, outEnergy / inEnergy, 0.05);
}

// Only the size of the gain matters, so -0.7 rings as long as 0.7. A gain of 1 or more would never
// decay, and one at or near zero leaves nothing to ring; both report a length of 0.
TEST(ReverbDelayLine, TailLengthIsZeroOutsideTheDecayingGains)
{
    const struct { double gain; int expected; } cases[] = {
        {0.7, 3920}, {-0.7, 3920}, {1.0, 0}, {1.5, 0}, {1e-8, 0}, {0.0, 0}, {-1.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CReverbDelayLine::TailLengthOf(269, c.gain)) << c.gain;
}

// The two overloads let the template below pick the comb's fixed or float method from its cell
// type alone.
int RunComb(CCombFilter& comb, const int32_t* in, int32_t* out, int count)
{
    return comb.ProcessFixed(in, out, count);
}

int RunComb(CCombFilter& comb, const float* in, float* out, int count)
{
    return comb.ProcessFloat(in, out, count);
}

// Arith supplies the cell type and the Scale operation of one path. Scale is given each gain in
// both forms, 16.16 and floating point, so that the same expectation serves either path.
template <class Arith>
void CheckSingleCombImpulse()
{
    typedef typename Arith::Cell Cell;
    CCombFilter comb;
    // Feedback 0.5 and damping 0.25 make G1 0.25 and G2 0.75 * 0.5 = 0.375, which 16.16 holds
    // exactly.
    ASSERT_EQ(1, comb.Setup(0, 44100, 100, 0.5, 0.25));
    std::vector<Cell> in(400, 0), out(400, 0);
    in[0] = 1 << 14;
    ASSERT_EQ(1, RunComb(comb, in.data(), out.data(), 400));
    const Cell x = in[0];
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(0, out[i]) << i;
    // The impulse of 16384 first leaves unscaled, after the delay. On its second pass it splits in
    // two: G2's share, 6144, at sample 200 and G1's share, 4096, one sample later.
    EXPECT_EQ(x, out[100]);
    EXPECT_EQ(Arith::Scale(GainToFixed(comb.GetG2()), comb.GetG2(), x), out[200]);
    EXPECT_EQ(Arith::Scale(GainToFixed(comb.GetG1()), comb.GetG1(), x), out[201]);
}

TEST(ReverbComb, AnImpulseReturnsAfterTheDelayThenDampedTwice)
{
    CheckSingleCombImpulse<CFixedCell>();
    CheckSingleCombImpulse<CFloatCell>();
}

// The bank adds up six combs and scales the sum by 21/128, its approximation of 1/6, so an impulse
// of 128 gives exactly 21.
TEST(ReverbComb, TheFixedBankTurnsAnImpulseOf128Into21AtEachCombsDelay)
{
    CCombFilter combs[6];
    const int delays[6] = {3449, 3181, 2999, 2693, 2473, 2207};
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(1, combs[i].Setup(i, 44100, delays[i], 1.0 - 0.366, CombDamping(44100, i)));
    // 3500 samples take in the longest delay, 3449, but end before the shortest comb comes round
    // again at 2 * 2207 = 4414. Each comb therefore answers just once.
    std::vector<int32_t> in(3500, 0), out(3500, 0);
    in[0] = 128;
    CCombFilter::RunBank<CFixedCell>(combs, in.data(), out.data(), 3500);
    for (int i = 0; i < 3500; ++i) {
        bool atDelay = false;
        for (int d : delays)
            atDelay |= (i == d);
        EXPECT_EQ(atDelay ? 21 : 0, out[i]) << i;
    }
}

TEST(ReverbComb, ALoopThatDoesNotLoseEnergyFailsTheSetupAndLeavesTheCombInvalid)
{
    CCombFilter comb;
    // Damping 0.3 leaves 0.7, and a feedback of 1.0 keeps all of it, so the loop would ring for
    // ever.
    EXPECT_EQ(0, comb.Setup(0, 44100, 100, 1.0, 0.3));     // G1 + G2 = 1
    EXPECT_FALSE(comb.IsValid());
    EXPECT_EQ(0, comb.Setup(0, 44100, 100, 0.5, 1.2));     // damping above 1
    EXPECT_EQ(0, comb.Setup(0, 44100, 9000, 0.5, 0.3));    // beyond the memory
    int32_t cells[4] = {};
    // It starts at 1 to show that an invalid comb still writes 0 here and does not leave the
    // caller's old count.
    int produced = 1;
    EXPECT_EQ(0, comb.ProcessFixed(cells, cells, 4));
    EXPECT_EQ(0, comb.TailFixed(cells, 4, &produced));
    EXPECT_EQ(0, produced);
    // A failed setup is not final: gains of 0.3 and 0.35 make the same comb valid again.
    EXPECT_EQ(1, comb.Setup(0, 44100, 100, 0.5, 0.3));
    EXPECT_TRUE(comb.IsValid());
}

// The reflections take the input's mean off before the taps, so a constant leaves nothing to
// reflect.
TEST(ReverbEarlyReflections, AConstantInputGivesSilence)
{
    for (const CTapTable* table : {&theSixTaps, &theEighteenTaps}) {
        CEarlyReflections early;
        ASSERT_EQ(1, early.Setup(44100, *table));
        std::vector<short> in(4096, 12345);
        // Both outputs are filled with 1 first, so samples that were never written would fail the
        // test.
        std::vector<int32_t> fixedOut(4096, 1);
        std::vector<float> floatOut(4096, 1);
        for (int block = 0; block < 3; ++block) {
            ASSERT_EQ(1, early.ProcessFixed(in.data(), fixedOut.data(), 4096));
            for (int32_t y : fixedOut)
                ASSERT_EQ(0, y);
        }
        // The float pass must start without the history and mean gathered by the fixed pass.
        early.Reset();
        for (int block = 0; block < 3; ++block) {
            ASSERT_EQ(1, early.ProcessFloat(in.data(), floatOut.data(), 4096));
            for (float y : floatOut)
                ASSERT_EQ(0.0f, y);
        }
    }
}

TEST(ReverbEarlyReflections, TheMeanOfALongLoudInputDoesNotOverflow)
{
    // Three seconds of full scale: the input's sum passes 2^31 after about
    // 1.5 s; the running mean must still equal the constant.
    CEarlyReflections early;
    ASSERT_EQ(1, early.Setup(44100, theSixTaps));
    std::vector<short> in(4410, 32767);
    std::vector<int32_t> out(4410);
    // Thirty blocks make 132300 samples. The sum passes 2^31 near sample 65538, in block 14, and
    // 2^32 near sample 131076, in the last block, so a 32-bit sum fails whether signed or not.
    for (int block = 0; block < 30; ++block) {
        ASSERT_EQ(1, early.ProcessFixed(in.data(), out.data(), 4410));
        for (int32_t y : out)
            ASSERT_EQ(0, y) << "block " << block;
    }
}

TEST(ReverbEarlyReflections, AnImpulseComesBackAtEachTapWithItsWeight)
{
    CEarlyReflections early;
    ASSERT_EQ(1, early.Setup(44100, theSixTaps));
    std::vector<short> in(4000, 0);
    // 1280 is 10 * 128, so each tap must return exactly ten times its weight, with no rounding.
    in[0] = 1280;
    std::vector<int32_t> out(4000);
    ASSERT_EQ(1, early.ProcessFixed(in.data(), out.data(), 4000));
    // The mean of the block (1280 / 4000 = 0) is taken off.
    const int delays[6] = {881, 1567, 1721, 1831, 3083, 3511};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(1280 * theSixTaps.weights[k] / 128, out[delays[k]]) << k;
    EXPECT_EQ(0, out[880]);
    // Its tail is as long as the longest tap, then it is over.
    int produced = 0, total = 0;
    // The calls deliver 1000, 1000, 1000 and 511 samples.
    while (early.TailFixed(out.data(), 1000, &produced))
        total += produced;
    EXPECT_EQ(3511, total);
}

}
