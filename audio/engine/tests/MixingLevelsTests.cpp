// Level and pan scales of the mixer: the exact gains behind the level index
// and the pan, and the level index of a clip gain on a track volume.
#include <gtest/gtest.h>

#include "audio/engine/mixing/MixLevels.h"

namespace {

// Gain as a fraction over 2^15 (levels) or 2^11 (pans), for exact compares.
int64_t Over(const MixGain& g, int bits) { return static_cast<int64_t>(g.mult) << (bits - g.shift); }

struct LevelCase { int level; int64_t over32768; };

TEST(MixingLevels, LevelGainMatchesScale)
{
    const LevelCase cases[] = {
        { 0, 0 },            // silent
        { 1, 2 },            // bottom steps: (L + 1) / 32768
        { 6, 7 },
        { 7, 8 },            // 1/4096
        { 14, 15 },
        { 15, 16 },          // one octave up from 7
        { 95, 16384 },       // one half
        { 103, 32768 },      // unity
        { 126, 15 << 14 },
        { 127, 8 * 32768 },  // the top: 8
        { 200, 8 * 32768 },  // beyond the scale: the top
        { -5, 0 },
    };
    for (const LevelCase& c : cases)
        EXPECT_EQ(c.over32768, Over(MixLevelGain(c.level), 15)) << "level " << c.level;
}

TEST(MixingLevels, LevelGainDoublesEveryEightSteps)
{
    for (int level = 7; level + 8 <= kMixLevelMax; ++level)
        EXPECT_EQ(2 * Over(MixLevelGain(level), 15), Over(MixLevelGain(level + 8), 15)) << level;
    for (int level = 1; level < kMixLevelMax; ++level)
        EXPECT_LT(Over(MixLevelGain(level), 15), Over(MixLevelGain(level + 1), 15)) << level;
}

struct PanCase { int distance; int64_t over2048; };

TEST(MixingLevels, PanGainMatchesScale)
{
    const PanCase cases[] = {
        { 0, 0 },           // the edge: nothing
        { 1, 9 },
        { 7, 15 },
        { 8, 16 },
        { 56, 1024 },       // one half
        { 63, 1920 },       // 15/16
        { 64, 2048 },       // centre: the whole
    };
    for (const PanCase& c : cases)
        EXPECT_EQ(c.over2048, Over(MixPanGain(c.distance), 11)) << "distance " << c.distance;
}

struct IndexCase { int gain; int volume; int level; };

TEST(MixingLevels, LevelIndexOfGainAndVolume)
{
    const IndexCase cases[] = {
        { kClipVolumeUnity, 127, kMixLevelUnity },
        { 32767, 127, 127 },
        { 0, 127, 0 },
        { kClipVolumeUnity, 0, 0 },
        { 32767, 64, 63 },        // 16512 x 127 / 32767 truncates
        { 259, 127, 1 },          // the first gain that is heard
        { 258, 127, 0 },
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(c.level, MixLevelIndex(c.gain, c.volume)) << c.gain << " at " << c.volume;
}

TEST(MixingLevels, LevelEntryPacksLevelHighPanLow)
{
    const uint32_t entry = MakeMixLevelEntry(103, 64);
    EXPECT_EQ(0x00670040u, entry);
    EXPECT_EQ(103, MixEntryLevel(entry));
    EXPECT_EQ(64, MixEntryPan(entry));
}

}  // namespace
