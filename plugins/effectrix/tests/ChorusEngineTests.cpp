// The chorus engine: its defaults, the sizing of its line, the LFO and the
// mix.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plugins/effectrix/Chorus/ChorusEngine.h"
#include "plugins/effectrix/tests/EffectrixTestSupport.h"

namespace {

// Pins the defaults in samples. 50 ms at 44100 Hz is 2205 and 5 ms is 220.5, truncated to 220;
// their sum, 2425, fits a line of 4096 cells, the next power of two. A quarter period of 22050
// means a full LFO cycle of 88200 samples, or 0.5 Hz. Gains are 16.16: 32768 is 0.5 and 16384 is
// 0.25.
TEST(ChorusEngine, DefaultsAt44100)
{
    CChorusEngine chorus;
    EXPECT_EQ(44100, chorus.GetSampleRate());
    EXPECT_EQ(2205, chorus.GetDelaySamples());
    EXPECT_EQ(220, chorus.GetDepthSamples());
    EXPECT_EQ(2425, chorus.GetTotalDelay());
    EXPECT_EQ(4096, chorus.GetLineLength());
    EXPECT_EQ(22050, chorus.GetLfo().GetQuarterPeriod());
    EXPECT_EQ(8192, chorus.GetLfo().GetTableSteps());
    EXPECT_EQ(32768, chorus.GetWet());
    EXPECT_EQ(65536, chorus.GetDry());
    EXPECT_EQ(16384, chorus.GetFeedback());
    // Computed when the feedback was set, over the 2205 samples of then.
    EXPECT_EQ(11760, chorus.GetTailLength());
    EXPECT_EQ(0, chorus.GetLfo().GetTableEntry(0));
    EXPECT_EQ(220 * 65536, chorus.GetLfo().GetTableEntry(8192));
}

// The delay is kept in time, not samples, so the rate change alone moves it from 2205 to 2400.
TEST(ChorusEngine, Depth10msAt48000HoldsDelayAndDepthIn4096)
{
    CChorusEngine chorus;
    WAVEFORMATEX format = MonoFormat(48000);
    ASSERT_TRUE(chorus.SetSampleRate(&format));
    ASSERT_EQ(S_OK, chorus.SetDepth(10.0));
    EXPECT_EQ(480, chorus.GetDepthSamples());
    EXPECT_EQ(2400, chorus.GetDelaySamples());
    EXPECT_EQ(2880, chorus.GetTotalDelay());
    EXPECT_EQ(4096, chorus.GetLineLength());
}

TEST(ChorusEngine, BadDelaysAndDepthsAreRefusedAndChangeNothing)
{
    CChorusEngine chorus;
    // 0.01 ms is only 0.44 of a sample at 44100 Hz, so it is refused like a delay of zero.
    const double delays[] = {0.0, 0.01, -5.0, std::numeric_limits<double>::quiet_NaN()};
    for (double ms : delays)
        EXPECT_EQ(E_INVALIDARG, chorus.SetDelay(ms)) << ms;
    // 800 ms would be 35280 samples; the 743 ms accepted below is 32766.3, truncated. With the
    // 2205 of delay that makes 34971, which needs the 65536-cell line.
    const double depths[] = {-1.0, 800.0, std::numeric_limits<double>::quiet_NaN()};
    for (double ms : depths)
        EXPECT_EQ(E_INVALIDARG, chorus.SetDepth(ms)) << ms;
    EXPECT_EQ(2205, chorus.GetDelaySamples());
    EXPECT_EQ(220, chorus.GetDepthSamples());
    EXPECT_EQ(S_OK, chorus.SetDepth(743.0));    // 32766 samples
    EXPECT_EQ(32766, chorus.GetDepthSamples());
    EXPECT_EQ(65536, chorus.GetLineLength());
}

// Three settings switch the LFO off: rate zero, depth zero, and a rate so high that a quarter
// period, 44100 / 100000 / 4 = 0.11 samples, truncates to nothing.
TEST(ChorusEngine, WithoutModulationItIsAPlainDelayWithFeedback)
{
    for (int variant = 0; variant < 3; ++variant) {
        CChorusEngine chorus;
        if (variant == 0)
            chorus.SetRate(0);
        else if (variant == 1)
            chorus.SetDepth(0);
        else
            chorus.SetRate(100000.0);    // a quarter period under one sample
        EXPECT_FALSE(chorus.GetLfo().IsModulating()) << variant;
        chorus.Reset();
        // Read after the variant is applied, because a depth of zero also shortens the total
        // delay.
        const int total = chorus.GetTotalDelay();
        std::vector<short> block(3 * total, 0);
        block[0] = 10000;
        ASSERT_TRUE(chorus.Process(block.data(), static_cast<int>(block.size())));
        EXPECT_EQ(10000, block[0]);
        EXPECT_EQ(5000, block[total]);              // wet 0.5
        EXPECT_EQ(1250, block[2 * total]);          // fed back x 0.25, then wet 0.5
        // The neighbour stays silent, so the echo falls on one whole sample and is not spread by
        // interpolation.
        EXPECT_EQ(0, block[total + 1]);
    }
}

TEST(ChorusEngine, WetZeroDryOneLeavesSamplesUntouchedAndHasNoTail)
{
    CChorusEngine chorus;
    chorus.SetWetGain(0);
    chorus.SetDryGain(1.0);
    chorus.Reset();
    std::vector<short> block(5000);
    // The products run past 16 bits and wrap in the cast, so the block holds both positive and
    // negative samples.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<short>(i * 37);
    std::vector<short> before = block;
    ASSERT_TRUE(chorus.Process(block.data(), 5000));
    EXPECT_EQ(before, block);
    // Starts nonzero so that the zero expected below must have been written by the call.
    int written = 3;
    EXPECT_FALSE(chorus.GetTail(block.data(), 5000, &written));
    EXPECT_EQ(0, written);
}

TEST(ChorusEngine, WetZeroWithAnotherDryGainStillFeedsTheLine)
{
    CChorusEngine chorus;
    chorus.SetRate(0);
    chorus.SetWetGain(0);
    chorus.SetDryGain(0.5);
    chorus.Reset();
    std::vector<short> block(100, 1000);
    ASSERT_TRUE(chorus.Process(block.data(), 100));
    EXPECT_EQ(500, block[0]);
    // The line was fed: with the wet gain back, the delayed input sounds.
    chorus.SetWetGain(1.0);
    std::vector<short> later(chorus.GetTotalDelay(), 0);
    ASSERT_TRUE(chorus.Process(later.data(), static_cast<int>(later.size())));
    // The fed block was 100 samples long, so its first sample, due one total delay after it went
    // in, appears 100 samples before the end of this block.
    EXPECT_EQ(1000, later[chorus.GetTotalDelay() - 100]);
}

// Separates the clamp on the output from what is stored. From the second pass on, the line takes
// 32767 plus half of the delayed 32767, which is 49150. At a wet gain of 0.5 the tail starts at
// 24575; a line clamped to 16 bits would give 16383.
TEST(ChorusEngine, OutputClampsWhileTheLineKeepsTheUnclampedSum)
{
    CChorusEngine chorus;
    chorus.SetRate(0);
    chorus.SetWetGain(1.0);
    chorus.SetFeedback(0.5);
    chorus.Reset();
    const int total = chorus.GetTotalDelay();
    std::vector<short> block(2 * total, 32767);
    ASSERT_TRUE(chorus.Process(block.data(), 2 * total));
    EXPECT_EQ(32767, block[total]);    // 32767 + 32767 clamped
    // The line holds 32767 + 16383 for the second pass; its tail plays it.
    chorus.SetWetGain(0.5);
    std::vector<short> tail(100);
    int written = 0;
    ASSERT_TRUE(chorus.GetTail(tail.data(), 100, &written));
    EXPECT_EQ(100, written);
    EXPECT_EQ((32767 + 16383) / 2, tail[0]);
}

TEST(ChorusEngine, TheTailLastsTheComputedLength)
{
    CChorusEngine chorus;
    chorus.Reset();
    std::vector<short> block(4000, 3000);
    ASSERT_TRUE(chorus.Process(block.data(), 4000));
    int written = 0, total = 0;
    std::vector<short> tail(1000);
    // The last, shorter piece must still return true, since a count delivered with false would not
    // be added: eleven pieces of 1000 and one of 760 make 11760.
    while (chorus.GetTail(tail.data(), 1000, &written))
        total += written;
    EXPECT_EQ(11760, total);
}

TEST(ChorusLfo, ResyncingToAPositionEqualsSteppingThere)
{
    // The quarter periods lie on both sides of the 8192 table steps, down to a single sample.
    const struct { int quarter; int depth; } shapes[] = {{22050, 220}, {5000, 100}, {300, 50}, {1, 3}};
    // Must stay in ascending order, because one LFO is stepped forward through them. They straddle
    // the turning points at 300 and 22050 and the end of a full cycle at 88200.
    const int positions[] = {0, 1, 2, 7, 299, 300, 301, 5000, 22049, 22050, 88199, 88200, 100003};
    for (const auto& shape : shapes) {
        CChorusLfo stepped;
        stepped.Configure(shape.quarter, shape.depth);
        stepped.Resync(0);
        int at = 0;
        for (int p : positions) {
            while (at < p) {
                stepped.Step();
                ++at;
            }
            CChorusLfo jumped;
            jumped.Configure(shape.quarter, shape.depth);
            jumped.Resync(p);
            EXPECT_EQ(stepped.GetStep(), jumped.GetStep()) << shape.quarter << " at " << p;
            // The accumulator is compared too: a wrong remainder might leave the offset equal here
            // and only drift apart later.
            EXPECT_EQ(stepped.GetAccumulator(), jumped.GetAccumulator()) << shape.quarter << " at " << p;
            EXPECT_EQ(stepped.Offset(), jumped.Offset()) << shape.quarter << " at " << p;
        }
    }
}

// One cycle is four quarters of 1000 steps: centre at 0 and 2000, top at 1000, bottom at 3000.
// Offsets are 16.16 and centred on the depth, so they span 0 to twice the depth and do not go
// negative.
TEST(ChorusLfo, TheOffsetSwingsFromCentreToCentrePlusAndMinusDepth)
{
    CChorusLfo lfo;
    lfo.Configure(1000, 100);
    lfo.Resync(0);
    const int64_t centre = 100 * 65536;
    int64_t lowest = centre, highest = centre;
    for (int i = 0; i < 4000; ++i) {
        const int64_t offset = lfo.Offset();
        if (i == 0 || i == 2000) {
            EXPECT_EQ(centre, offset) << i;
        } else if (i == 1000) {
            EXPECT_EQ(centre + 100 * 65536, offset);
        } else if (i == 3000) {
            EXPECT_EQ(centre - 100 * 65536, offset);
        }
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
        lfo.Step();
    }
    EXPECT_EQ(0, lowest);
    EXPECT_EQ(2 * centre, highest);
    // After exactly 4000 steps the phase is back at its start.
    EXPECT_EQ(0, lfo.GetStep());
}

TEST(ChorusEngine, TwoPassesFromTheSameStartSoundTheSame)
{
    std::vector<short> in(20000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<short>(8000 * std::sin(i * 0.05));
    CChorusEngine chorus;
    std::vector<short> outputs[2];
    for (auto& out : outputs) {
        // Position and reset together must undo what the pass before left in the line and the LFO;
        // otherwise the second output would differ.
        ASSERT_TRUE(chorus.SetLfoPosition(0, 12345, 20000));
        ASSERT_TRUE(chorus.Reset());
        out = in;
        ASSERT_TRUE(chorus.Process(out.data(), 20000));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    // A pass from another start has another phase.
    chorus.SetLfoPosition(0, 0, 20000);
    chorus.Reset();
    std::vector<short> other = in;
    chorus.Process(other.data(), 20000);
    EXPECT_NE(outputs[0], other);
}

}
