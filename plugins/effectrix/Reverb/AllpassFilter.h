// CAllpassFilter: the all-pass (g + z^-D) / (1 + g z^-D) with g = 0.7; two
// in series diffuse the combs' echoes into a dense tail.
#pragma once

#include "plugins/effectrix/Reverb/ReverbDelayLine.h"

class CAllpassFilter : public CReverbDelayLine
{
public:
    enum { GainFixed = 45875 };
    static constexpr float Gain = 0.7f;

    // A delay of delay samples with gain 0.7 in the smallest power-of-two
    // memory above it, reset; 0 when the memory cannot be had.
    int Setup(int rate, int delay) { return CReverbDelayLine::Setup(rate, delay, Gain, -1); }

    int ProcessFixed(const int32_t* in, int32_t* out, int count) override;
    int ProcessFloat(const float* in, float* out, int count) override;
    // The ring with silence as input, overwriting out.
    int TailFixed(int32_t* out, int capacity, int* produced) override;
    int TailFloat(float* out, int capacity, int* produced) override;

    template <class Arith> int RunBlock(const typename Arith::Cell* in, typename Arith::Cell* out, int count);
    template <class Arith> int RunTail(typename Arith::Cell* out, int capacity, int* produced);
};

template <class Arith>
int CAllpassFilter::RunBlock(const typename Arith::Cell* in, typename Arith::Cell* out, int count)
{
    typedef typename Arith::Cell Cell;
    if (!m_bValid)
        return 0;
    Cell* memory = Cells<Cell>();
    int w = m_nWrite;
    for (int i = 0; i < count; ++i) {
        const Cell x = in[i];
        const Cell d = memory[(w - m_nDelay) & m_nMask];
        const Cell t = Arith::Scale(m_nGain, m_fGain, x - d);
        out[i] = d + t;
        memory[w] = Arith::Store(x + t);
        w = (w + 1) & m_nMask;
    }
    m_nWrite = w;
    return 1;
}

template <class Arith>
int CAllpassFilter::RunTail(typename Arith::Cell* out, int capacity, int* produced)
{
    typedef typename Arith::Cell Cell;
    *produced = 0;
    if (!m_bValid)
        return 0;
    const int n = TakeTail(capacity);
    if (n == 0)
        return 0;
    Cell* memory = Cells<Cell>();
    int w = m_nWrite;
    for (int i = 0; i < n; ++i) {
        const Cell d = memory[(w - m_nDelay) & m_nMask];
        const Cell t = Arith::Scale(m_nGain, m_fGain, -d);
        out[i] = d + t;
        memory[w] = Arith::Store(t);
        w = (w + 1) & m_nMask;
    }
    m_nWrite = w;
    *produced = n;
    return 1;
}
