// A gain ramp over 16-bit samples, run block by block by the offline fade
// and normalize effects.
#pragma once

#include <cstdint>

#include "audio/engine/AudApi.h"

// The state of a running fade. WaveMix_Fade writes back the gain numerator
// and the error accumulator, so the next block continues the ramp.
struct WaveMixFade
{
    int32_t nSamples;   // samples of this block
    int16_t* pSamples;  // scaled in place
    int32_t step;       // gain change per sample, over period (signed)
    int32_t gain;       // gain numerator
    int32_t divisor;    // gain denominator
    int32_t period;     // error period of the ramp (positive)
    int32_t error;      // error accumulator
};

extern "C" {

// For each sample: sample = sample x gain / divisor, truncated toward zero
// (64-bit product, result limited to -32768..32767); then the error moves by |step|
// and, while it is not negative, the gain moves one toward the step's sign
// and the error drops by period. A divisor of 0 or a period below 1 would
// divide by zero or never end: such a record is refused untouched (result
// 0); otherwise the result is 1.
VLWAUD_API int WaveMix_Fade(WaveMixFade* fade);

}
