// The fixed-point arithmetic of the reverb's kernels: a cell is an int32 in
// 16-bit sample units (it may grow beyond that range inside the reverb), a
// gain is 16.16 fixed point, and a product is formed over 64 bits and
// shifted back arithmetically.
#pragma once

#include <cstdint>

struct CFixedCell
{
    typedef int32_t Cell;
    typedef int64_t Sum;

    // g x cell with the gain's 16.16 form (the float form is unused here).
    static Cell Scale(int32_t gain16, float, Cell value)
    {
        return static_cast<Cell>((int64_t(gain16) * value) >> 16);
    }
    // A cell written into a feedback memory: integers need no flushing.
    static Cell Store(Cell value) { return value; }
    // A 16-bit input sample as a cell.
    static Cell FromSample(int sample) { return sample; }
    // The sum of the six combs, scaled to the bank's output: x 21 / 128.
    static Cell CombBankOut(Sum sum) { return static_cast<Cell>((sum * 21) >> 7); }
    // A comb tail sum divided by the six combs, toward zero.
    static Cell CombTailOut(Cell sum) { return sum / 6; }
    // The early reflections' weighted tap sum: weights in 1/128, the sum
    // divided toward zero.
    static Cell TapOut(Sum sum) { return static_cast<Cell>(sum / 128); }
    static Sum TapProduct(int weight128, float, Cell value) { return Sum(weight128) * value; }
};
