// The small numeric rules of the reverb's design: prime delay lengths, the
// rounded multiply-divide that turns milliseconds into samples, the damping
// of each comb, and 16-bit saturation.
#pragma once

#include <cstdint>

#include "audio/engine/effects/filters/FilterFactory.h"

// n itself when n <= 2; otherwise the smallest prime at or above n. Prime
// delay lengths keep the echoes of the parallel delays from lining up.
int NextPrime(int n);

// a x b / c over 64 bits, rounded to the nearest integer (halves away from
// zero); -1 when c is 0 or the result does not fit in 32 bits.
int RoundedMulDiv(int a, int b, int c);

// The low-pass coefficient in the feedback path of comb index (0..5) at
// rate: shorter combs are damped more, and higher rates more.
float CombDamping(int rate, int index);

// A 32-bit value clamped to the 16-bit sample range.
inline short Saturate16(int64_t value)
{
    if (value >= 32767)
        return 32767;
    if (value <= -32768)
        return -32768;
    return static_cast<short>(value);
}

// A double truncated toward zero and clamped to the 16-bit sample range; NaN
// gives 0.
inline short Saturate16(double value)
{
    if (value >= 32767.0)
        return 32767;
    if (value <= -32768.0)
        return -32768;
    if (value != value)
        return 0;
    return static_cast<short>(value);
}

// A gain factor in 16.16 fixed point, truncated toward zero; out-of-range
// values saturate and NaN gives 0, so odd factors never reach undefined
// conversions (the audio engine's filter designer's rule).
inline int32_t GainToFixed(double gain)
{
    return CFilterFactory::ToFixed(gain);
}
