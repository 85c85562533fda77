// The audio meters' bars without windows: sine peaks through the engine's
// level scale give the bar lengths and read-outs of the dB scale, and the
// peak hold falls after one second of updates, counted by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/engine/entry/AudLib.h"
#include "src32/wnx/views/audio/meters/AudioMeterBar.h"

namespace {

// A bar as the meters view lays it out: 268 pixels with a 1-pixel border.
const int kLeft = 101;
const int kRight = kLeft + 266;
const double kPi = 3.14159265358979323846;

struct SegmentFill
{
    int left, right;
    MeterColour colour;
};

struct Recorder : IMeterSegmentSink
{
    std::vector<SegmentFill> fills;
    void Fill(int left, int right, MeterColour colour) override { fills.push_back({left, right, colour}); }
    int Lit() const
    {
        int count = 0;
        for (const auto& f : fills)
            count += f.colour != MeterColour::Dark;
        return count;
    }
    int LitRight() const
    {
        int right = 0;
        for (const auto& f : fills)
            if (f.colour != MeterColour::Dark && f.right > right)
                right = f.right;
        return right;
    }
};

// The largest magnitude of one second of a 16-bit sine at the given dB.
UINT SinePeak(double db)
{
    const double amplitude = 32767.0 * std::pow(10.0, db / 20.0);
    UINT peak = 0;
    for (int i = 0; i < 44100; ++i) {
        const long sample = std::lround(amplitude * std::sin(2 * kPi * 1000.0 * i / 44100.0));
        peak = std::max<UINT>(peak, static_cast<UINT>(std::labs(sample)));
    }
    return peak;
}

struct SineCase
{
    double db;
    long level;
    const char* readout;
    int litSegments; // segments of 5 pixels on a 6-pixel pitch
};

class AudioMeterSine : public testing::TestWithParam<SineCase>
{
};

// Full scale lights the whole bar and reads 0 dB; -6 dB lights 21 of 24
// units and reads -6. The scale is 2 dB a step: a level may land one step
// low when the sine's sampled peak misses the threshold, so the tolerance
// is one level (2 dB, 11 pixels).
TEST_P(AudioMeterSine, PeakGivesBarLengthAndReadout)
{
    const SineCase& c = GetParam();
    const long level = AudSampleToVU(SinePeak(c.db));
    ASSERT_LE(std::labs(level - c.level), 1);
    EXPECT_EQ(c.level, level);

    MeterBarState state;
    state.level = level;
    Recorder bar;
    DrawMeterBar(kLeft, kRight, MeterPass{true, true, 50}, &state, &bar);
    EXPECT_EQ(c.litSegments, bar.Lit());
    const int expectedEnd = kLeft + MeterLitWidth(266, c.level);
    EXPECT_LE(std::abs(bar.LitRight() - expectedEnd), kMeterSegmentPitch);
    EXPECT_STREQ(c.readout, MeterReadout(state.held).c_str());
}

INSTANTIATE_TEST_SUITE_P(Levels, AudioMeterSine,
                         testing::Values(SineCase{0.0, 31, "0", 44}, SineCase{-6.0, 28, "-6", 39}));

TEST(AudioMeterBar, FullScaleEndsRedAndQuietLevelsLightNothing)
{
    MeterBarState state;
    state.level = 31;
    Recorder bar;
    DrawMeterBar(kLeft, kRight, MeterPass{true, true, 50}, &state, &bar);
    EXPECT_EQ(MeterColour::Green, bar.fills.front().colour);
    EXPECT_EQ(MeterColour::Red, bar.fills[bar.Lit() - 1].colour);
    EXPECT_EQ(266, MeterLitWidth(266, 31));

    for (long quiet : {0L, 5L, 7L}) {
        MeterBarState low;
        low.level = quiet;
        Recorder dark;
        DrawMeterBar(kLeft, kRight, MeterPass{true, true, 50}, &low, &dark);
        EXPECT_EQ(0, dark.Lit()) << quiet;
        EXPECT_EQ(44u, dark.fills.size()) << quiet;
    }
}

TEST(AudioMeterBar, ReadoutsOfTheScale)
{
    EXPECT_EQ("-96", MeterReadout(0));
    EXPECT_EQ("-60", MeterReadout(1));
    EXPECT_EQ("-48", MeterReadout(7));
    EXPECT_EQ("0", MeterReadout(31));
    EXPECT_EQ(50, MeterUpdatesPerSecond(20));
    EXPECT_EQ(500, MeterUpdatesPerSecond(1));
}

TEST(AudioMeterBar, UpdatesDrawOnlyTheNewPartOfAGrowingBar)
{
    MeterBarState state;
    state.level = 19;
    Recorder first;
    DrawMeterBar(kLeft, kRight, MeterPass{true, true, 50}, &state, &first);
    state.level = 28;
    Recorder second;
    DrawMeterBar(kLeft, kRight, MeterPass{false, true, 50}, &state, &second);
    ASSERT_FALSE(second.fills.empty());
    EXPECT_EQ(first.LitRight() - kMeterSegmentWidth, second.fills.front().left);
    EXPECT_EQ(39, first.Lit() + second.Lit() - 1);
}

// The clock is the update count: with a 20 ms period there are 50 updates
// a second. The peak holds for one second, then falls a segment an update
// and is gone after one and a half seconds; the read-out keeps the level.
TEST(AudioMeterBar, PeakHoldFallsAfterOneSecondOfUpdates)
{
    const int perSecond = MeterUpdatesPerSecond(20);
    MeterBarState state;
    state.level = 28;
    Recorder loud;
    DrawMeterBar(kLeft, kRight, MeterPass{true, true, perSecond}, &state, &loud);
    const int peak = state.peakX;
    ASSERT_EQ(kLeft + 38 * kMeterSegmentPitch, peak);

    state.level = 10;
    for (int update = 1; update <= perSecond; ++update) {
        Recorder r;
        DrawMeterBar(kLeft, kRight, MeterPass{false, true, perSecond}, &state, &r);
        ASSERT_EQ(peak, state.peakX) << "update " << update;
        ASSERT_EQ(MeterColour::PeakGreen, r.fills.back().colour) << update;
    }
    Recorder falling;
    DrawMeterBar(kLeft, kRight, MeterPass{false, true, perSecond}, &state, &falling);
    EXPECT_EQ(peak - kMeterSegmentPitch, state.peakX);
    for (int update = perSecond + 2; update <= (3 * perSecond) / 2; ++update) {
        Recorder r;
        DrawMeterBar(kLeft, kRight, MeterPass{false, true, perSecond}, &state, &r);
    }
    EXPECT_NE(0, state.peakX);
    Recorder gone;
    DrawMeterBar(kLeft, kRight, MeterPass{false, true, perSecond}, &state, &gone);
    EXPECT_EQ(0, state.peakX);
    EXPECT_EQ("-6", MeterReadout(state.held));
}

TEST(AudioMeterBar, IdlePassDarkensAndKeepsOnlyAFullScaleReading)
{
    for (long level : {20L, 31L}) {
        MeterBarState state;
        state.level = level;
        Recorder lit;
        DrawMeterBar(kLeft, kRight, MeterPass{true, true, 50}, &state, &lit);
        Recorder idle;
        DrawMeterBar(kLeft, kRight, MeterPass{false, false, 50}, &state, &idle);
        EXPECT_EQ(0, idle.Lit());
        EXPECT_EQ(0, state.peakX);
        EXPECT_EQ(level == 31 ? 31 : 0, state.held);
    }
}

} // namespace
