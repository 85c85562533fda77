// The gain ramp (WaveMix_Fade) and the overview decimation (Render_16M):
// their arithmetic, how a second block continues the first, and refused or
// empty input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "audio/engine/mixing/Render16M.h"
#include "audio/engine/mixing/WaveMixFade.h"

namespace {

// The record borrows the vector's storage and its current size, so the vector must outlive the
// record and keep its size while the record is in use.
WaveMixFade Fade(std::vector<int16_t>& samples, int step, int gain, int divisor, int period, int error)
{
    WaveMixFade fade = { static_cast<int32_t>(samples.size()), samples.data(), step, gain, divisor, period, error };
    return fade;
}

// The ramp one gain increment at a time, as a per-sample model; results
// beyond 16 bits saturate.
void ModelFade(std::vector<int16_t>& samples, int32_t step, int32_t& gain, int32_t divisor,
               int32_t period, int32_t& error)
{
    // Each sample is scaled before the ramp moves: the first one takes the incoming gain, and the
    // gain left at the end belongs to the next block's first sample.
    for (int16_t& s : samples) {
        // A 16-bit sample times a 32-bit gain can pass 32 bits, hence the 64-bit product. The
        // division truncates toward zero.
        const int64_t scaled = static_cast<int64_t>(s) * gain / divisor;
        s = static_cast<int16_t>(std::min<int64_t>(32767, std::max<int64_t>(-32768, scaled)));
        // The error is below zero between samples. The step's size is added to it, and each period
        // taken back out moves the gain by one. Step 25, period 2 and error -2 give 23, so 12
        // moves and error -1; the next sample gives 24, so 13 moves and error -2. The loops end
        // only for a period above zero.
        if (step >= 0) {
            error += step;
            while (error >= 0) { ++gain; error -= period; }
        } else {
            error -= step;
            while (error >= 0) { --gain; error -= period; }
        }
    }
}

TEST(MixingFade, GainRisesOneStepPerSample)
{
    std::vector<int16_t> samples = { 1000, 1000, 1000 };
    WaveMixFade fade = Fade(samples, 1, 0, 100, 1, -1);
    EXPECT_EQ(1, WaveMix_Fade(&fade));
    EXPECT_EQ(0, samples[0]);   // gain 0
    EXPECT_EQ(10, samples[1]);  // gain 1
    EXPECT_EQ(20, samples[2]);  // gain 2
    EXPECT_EQ(3, fade.gain);
    EXPECT_EQ(-1, fade.error);
}

struct FadeCase
{
    const char* what;
    int step, gain, divisor, period, error;
};

TEST(MixingFade, MatchesPerSampleRuleAcrossBlocks)
{
    // In the slow rise the error runs -7, -4, -1, 2, so the gain first moves after the third
    // sample. The steeper fall takes 13 moves on its first sample, from gain 10 to -3. The
    // saturating case starts its error so low that 301 samples cannot move the gain from 3000 /
    // 1000.
    const FadeCase cases[] = {
        { "slow rise", 3, 0, 1000, 7, -7 },
        { "steep rise", 25, 0, 64, 2, -2 },
        { "fall", -5, 1000, 1000, 9, -9 },
        { "fall below zero gain", -40, 10, 20, 3, -3 },
        { "gain beyond unity saturates", 1, 3000, 1000, 1, -1000000 },
        { "negative divisor", 2, 5, -7, 5, -5 },
    };
    for (const FadeCase& c : cases) {
        std::vector<int16_t> base;
        for (int i = 0; i < 301; ++i)
            base.push_back(static_cast<int16_t>((i * 7919) % 65536 - 32768));
        std::vector<int16_t> expected = base;
        int32_t gain = c.gain, error = c.error;
        ModelFade(expected, c.step, gain, c.divisor, c.period, error);

        // Two blocks of odd lengths: the second continues the first.
        std::vector<int16_t> first(base.begin(), base.begin() + 117);
        std::vector<int16_t> second(base.begin() + 117, base.end());
        WaveMixFade fade = Fade(first, c.step, c.gain, c.divisor, c.period, c.error);
        ASSERT_EQ(1, WaveMix_Fade(&fade)) << c.what;
        // Only the length and the pointer are replaced; gain and error stay as the first call left
        // them, which is what makes the ramp continue.
        fade.nSamples = static_cast<int32_t>(second.size());
        fade.pSamples = second.data();
        ASSERT_EQ(1, WaveMix_Fade(&fade)) << c.what;
        first.insert(first.end(), second.begin(), second.end());
        EXPECT_EQ(expected, first) << c.what;
        EXPECT_EQ(gain, fade.gain) << c.what;
        EXPECT_EQ(error, fade.error) << c.what;
    }
}

TEST(MixingFade, TruncatesTowardZero)
{
    std::vector<int16_t> samples = { -1000, 999, -32768, 32767 };
    // Step 0 holds the gain at 1 / 3. Rounding down instead would give -334 and -10923 for the
    // negative samples.
    WaveMixFade fade = Fade(samples, 0, 1, 3, 1, -1000);
    WaveMix_Fade(&fade);
    EXPECT_EQ((std::vector<int16_t>{ -333, 333, -10922, 10922 }), samples);
}

// The stock louder gain (14142 / 10000) on samples at and past the point
// where the result leaves 16 bits: full scale, never the opposite sign.
TEST(MixingFade, SaturatesAtFullScale)
{
    // 23170 x 1.4142 truncates to 32767 and still fits, while 23171 gives 32768 and is clamped. On
    // the negative side -23171 gives exactly -32768 and -23172 is the first to be clamped.
    std::vector<int16_t> samples = { 23170, 23171, 32767, -23171, -23172, -32768 };
    WaveMixFade fade = Fade(samples, 0, 14142, 10000, 1, -1000);
    ASSERT_EQ(1, WaveMix_Fade(&fade));
    EXPECT_EQ((std::vector<int16_t>{ 32767, 32767, 32767, -32768, -32768, -32768 }), samples);
}

TEST(MixingFade, RefusesRecordsThatCannotRun)
{
    // A zero divisor cannot divide, and a period of zero or less would never bring the error back
    // below zero. Refusal returns 0 and must come before any sample, gain or error is written.
    const FadeCase cases[] = {
        { "divisor 0", 1, 5, 0, 1, -1 },
        { "period 0", 1, 5, 100, 0, 0 },
        { "negative period", -1, 5, 100, -3, 0 },
    };
    for (const FadeCase& c : cases) {
        std::vector<int16_t> samples = { 123, -456 };
        WaveMixFade fade = Fade(samples, c.step, c.gain, c.divisor, c.period, c.error);
        EXPECT_EQ(0, WaveMix_Fade(&fade)) << c.what;
        EXPECT_EQ((std::vector<int16_t>{ 123, -456 }), samples) << c.what;
        EXPECT_EQ(c.gain, fade.gain) << c.what;
        EXPECT_EQ(c.error, fade.error) << c.what;
    }
}

// An empty block is a success, not a refusal: it returns 1 and the ramp can go on from the same
// gain and error.
TEST(MixingFade, ZeroLengthKeepsState)
{
    std::vector<int16_t> none;
    WaveMixFade fade = Fade(none, 1, 5, 100, 1, -1);
    EXPECT_EQ(1, WaveMix_Fade(&fade));
    EXPECT_EQ(5, fade.gain);
    EXPECT_EQ(-1, fade.error);
}

// The maximum goes in the high half and the minimum in the low half. Going through uint16_t keeps
// a negative minimum from spreading its sign bits over the maximum: Pair(-2, 3) is 0x0003FFFE.
uint32_t Pair(int minimum, int maximum)
{
    return (static_cast<uint32_t>(static_cast<uint16_t>(maximum)) << 16) | static_cast<uint16_t>(minimum);
}

// The decimation one sample at a time, as a per-sample model.
void ModelRender(OverviewRender16& r)
{
    // The running pair is read from the output place itself, so pOut must point at a valid pair
    // before the first block. At the end the unfinished pair is written back there without moving
    // pOut, which lets the next block go on with it.
    int32_t lo = static_cast<int16_t>(*r.pOut & 0xFFFF), hi = static_cast<int16_t>(*r.pOut >> 16);
    for (int i = 0; i < r.nSource; ++i) {
        const int16_t s = r.pSource[i];
        hi = s > hi ? s : hi;
        lo = s < lo ? s : lo;
        r.counter -= r.step;
        // At most one pair is stored per sample, even when the counter stays at or below zero.
        // With period 3 and step 10 the counter runs 3, -4, -11 and each sample stores a pair.
        if (r.counter <= 0) {
            *r.pOut++ = Pair(lo, hi);
            // Minimum and maximum start at the opposite ends of the range, so the next sample
            // replaces both.
            lo = 32767;
            hi = -32768;
            r.counter += r.period;
        }
    }
    *r.pOut = Pair(lo, hi);
}

struct RenderCase
{
    const char* what;
    int period, step, counter;
};

TEST(MixingRender, MatchesPerSampleRuleAcrossBlocks)
{
    const RenderCase cases[] = {
        { "many samples a pair", 1000, 7, 1000 },
        { "exact pairs", 640, 10, 640 },
        { "a pair per sample", 5, 5, 5 },
        { "several pairs a sample", 3, 10, 3 },
        { "counter already due", 100, 3, -2 },
        { "step 0 never stores", 100, 0, 50 },
        { "negative step never stores", 100, -2, 50 },
    };
    std::vector<int16_t> source;
    for (int i = 0; i < 2003; ++i)
        source.push_back(static_cast<int16_t>(((i * 2654435761u) >> 7) & 0xFFFF));
    for (const RenderCase& c : cases) {
        // The fill pattern covers places beyond the last pair, so comparing the whole vectors also
        // shows a write past the end.
        std::vector<uint32_t> expected(2 * source.size() + 2, 0xCDCDCDCDu);
        std::vector<uint32_t> got(expected);
        expected[0] = got[0] = kOverviewEmptyPair;
        OverviewRender16 model = { c.period, source.data(), static_cast<int32_t>(source.size()),
                                   expected.data(), c.step, c.counter };
        ModelRender(model);

        // Three blocks of odd lengths, the last one empty.
        OverviewRender16 render = { c.period, source.data(), 901, got.data(), c.step, c.counter };
        Render_16M(&render);
        // The source pointer and count are set anew for each block, while pOut and the counter
        // carry over from the call before.
        render.pSource = source.data() + 901;
        render.nSource = static_cast<int32_t>(source.size()) - 901;
        Render_16M(&render);
        render.nSource = 0;
        Render_16M(&render);
        // The two runs write to different vectors, so their end positions are compared as offsets.
        EXPECT_EQ(model.pOut - expected.data(), render.pOut - got.data()) << c.what;
        EXPECT_EQ(model.counter, render.counter) << c.what;
        EXPECT_EQ(expected, got) << c.what;
    }
}

TEST(MixingRender, PeriodOfTPairsOverTSamples)
{
    // 12 samples with step 4 and period 12: four pairs of three samples.
    const int16_t source[12] = { 1, -2, 3, 10, 20, 30, -32768, 0, 0, 32767, 5, 5 };
    // The counter runs 12, 8, 4, 0, so each third sample stores a pair and adds 12 again. Four
    // stored pairs need a fifth place for the open one.
    uint32_t out[6] = { kOverviewEmptyPair, 0, 0, 0, 0, 0 };
    OverviewRender16 render = { 12, source, 12, out, 4, 12 };
    Render_16M(&render);
    EXPECT_EQ(out + 4, render.pOut);
    EXPECT_EQ(12, render.counter);
    EXPECT_EQ(Pair(-2, 3), out[0]);
    EXPECT_EQ(Pair(10, 30), out[1]);
    EXPECT_EQ(Pair(-32768, 0), out[2]);
    EXPECT_EQ(Pair(5, 32767), out[3]);
    EXPECT_EQ(kOverviewEmptyPair, out[4]);  // the next, still empty pair
}

TEST(MixingRender, FirstPairStartsFromWhatItsPlaceHolds)
{
    const int16_t source[2] = { 5, 6 };
    // Both samples lie inside -100..100, so the pair already in place must survive. The counter
    // only falls from 10 to 8, so nothing is stored and pOut stays.
    uint32_t out[2] = { Pair(-100, 100), 0 };
    OverviewRender16 render = { 10, source, 2, out, 1, 10 };
    Render_16M(&render);
    EXPECT_EQ(out, render.pOut);
    EXPECT_EQ(8, render.counter);
    EXPECT_EQ(Pair(-100, 100), out[0]);
}

}  // namespace
