// Mixer gain scales: the level index of a voice (0..127, 0.75 dB a step,
// 103 = unity) and its pan (0..127, 64 = centre), as exact binary fractions.
//
// A level L scales a sample by g(L) = mult / 2^shift: g(0) = 0, g(L) =
// (L + 1) / 32768 for L = 1..6, and above that the gain doubles every eight
// steps with eight mantissa steps in between, so g(103) = 1 and g(127) = 8.
// The quieter side of a panned voice gets f(d) = mult / 2^shift of the louder
// side, d being the distance of the pan from the nearer edge (1..63): f(1) =
// 9/2048, f(56) = 1/2, f(63) = 15/16. Products are floored once per stage,
// which keeps the mixing exact and the same on every processor.
#pragma once

#include <cstdint>

#include "audio/engine/AudApi.h"

// Level index scale of the mixer.
const int kMixLevelMax = 127;
const int kMixLevelUnity = 103;
// Pan scale of the mixer: 0 hard left, 64 centre, 127 hard right.
const int kMixPanLeft = 0;
const int kMixPanCentre = 64;
const int kMixPanRight = 127;
// Clip volume scale: 0..32767 with 26575 as unity (level 103 at full track
// volume); track volumes are 0..127.
const int kClipVolumeMax = 32767;
const int kClipVolumeUnity = 26575;
const int kTrackVolumeMax = 127;

// A gain as an exact binary fraction: value = mult / 2^shift.
struct MixGain
{
    int32_t mult;   // 0..15
    int32_t shift;  // 0..15
};

// g(level) for a level index; indexes outside 0..127 are taken as the
// nearer end of the scale. Inline: the voice summing uses it on every call.
inline MixGain MixLevelGain(int level)
{
    MixGain gain = { 0, 0 };
    if (level <= 0)
        return gain;
    if (level > kMixLevelMax)
        level = kMixLevelMax;
    if (level < 7) {
        // The bottom steps are linear: (L + 1) / 32768.
        gain.mult = level + 1;
        gain.shift = 15;
        return gain;
    }
    // (8 + r) x 2^q / 32768 with L - 7 = 8q + r.
    gain.mult = 8 + (level - 7) % 8;
    gain.shift = 15 - (level - 7) / 8;
    return gain;
}

// f(distance) for a pan distance from the nearer edge; 0 (the edge itself)
// gives nothing, 64 or more (the centre) gives the whole.
inline MixGain MixPanGain(int distance)
{
    MixGain gain = { 0, 0 };
    if (distance <= 0)
        return gain;
    if (distance >= kMixPanCentre) {
        gain.mult = 1;
        return gain;
    }
    // (8 + r) x 2^q / 2048 with d = 8q + r.
    gain.mult = 8 + distance % 8;
    gain.shift = 11 - distance / 8;
    return gain;
}

// The level index of a clip gain (0..32767) on a track of volume 0..127:
// min(gain x volume / 127, 32767) x 127 / 32767, all divisions truncating.
// Gain 26575 at volume 127 is level 103.
VLWAUD_API int MixLevelIndex(int gain, int volume);

// One entry of the mixer's level table: the level index in the high 16 bits,
// the pan in the low 16 bits.
inline uint32_t MakeMixLevelEntry(int level, int pan)
{
    return (static_cast<uint32_t>(level) << 16) | (static_cast<uint32_t>(pan) & 0xFFFFu);
}
inline int MixEntryLevel(uint32_t entry) { return static_cast<int>(entry >> 16); }
inline int MixEntryPan(uint32_t entry) { return static_cast<int>(entry & 0xFFFFu); }
