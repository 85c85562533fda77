// The two tap tables of the early reflections: delays in 0.1 ms, the float
// gain of each tap and its fixed-path weight in 1/128 (trunc(gain x 128)).
#pragma once

struct CTapTable
{
    int count;
    const int* delays;     // 0.1 ms
    const float* gains;
    const int* weights;    // 1/128
};

extern const CTapTable theSixTaps;
extern const CTapTable theEighteenTaps;
