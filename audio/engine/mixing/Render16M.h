// Decimation of 16-bit mono samples into the (minimum, maximum) pairs of a
// wave overview, run block by block over a file.
#pragma once

#include <cstdint>

#include "audio/engine/AudApi.h"

// A pair with nothing in it yet: minimum 32767 (low 16 bits), maximum -32768
// (high 16 bits).
const uint32_t kOverviewEmptyPair = 0x80007FFFu;

// The state of an overview rendering. Over `period` samples with a `step`
// of P exactly P pairs are completed. Render_16M writes back pOut and
// counter, so the next block continues the same pair.
struct OverviewRender16
{
    int32_t period;          // added to the counter after each pair
    const int16_t* pSource;  // the block's samples
    int32_t nSource;         // samples in the block
    uint32_t* pOut;          // current pair: minimum low, maximum high
    int32_t step;            // taken from the counter per sample
    int32_t counter;
};

extern "C" {

// The current pair starts as the pair stored at pOut. Each source sample
// widens it; the counter drops by step and, when it is 0 or below, the
// pair is stored, pOut advances, the pair restarts empty and the counter
// rises by period. After the block the unfinished pair is stored at the
// (not advanced) pOut.
VLWAUD_API void Render_16M(OverviewRender16* render);

}
