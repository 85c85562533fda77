// The floating-point arithmetic of the reverb's kernels: a cell is a 32-bit
// float in units of full scale, gains are floats.
#pragma once

#include <cstdint>

struct CFloatCell
{
    typedef float Cell;
    typedef float Sum;

    static Cell Scale(int32_t, float gain, Cell value) { return gain * value; }
    // A cell written into a feedback memory. A decaying feedback loop would
    // sink into subnormal numbers, which the processor computes many times
    // slower; adding and removing a tiny offset turns them into zero and
    // leaves every audible value as it was.
    static Cell Store(Cell value)
    {
        Cell lifted = value + 1e-18f;
        return lifted - 1e-18f;
    }
    // A 16-bit input sample in units of full scale (1 / 32768).
    static Cell FromSample(int sample) { return sample * 3.0517578125e-05f; }
    // The bank scales its six combs by this constant (not exactly 1/6).
    static Cell CombBankOut(Sum sum) { return sum * 0.166666f; }
    static Cell CombTailOut(Cell sum) { return sum * (1.0f / 6.0f); }
    static Cell TapOut(Sum sum) { return sum; }
    static Sum TapProduct(int, float gain, Cell value) { return gain * value; }
};
