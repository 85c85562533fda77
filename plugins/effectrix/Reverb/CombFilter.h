// CCombFilter: a feedback comb with a one-pole low-pass in its loop, six of
// which run in parallel in the reverb. Each delayed output y feeds back as
// G2 y + G1 p (p the previous delayed output), so high frequencies die
// sooner than low ones; the loop gain at DC is G1 + G2.
#pragma once

#include "plugins/effectrix/Reverb/ReverbDelayLine.h"

class CCombFilter : public CReverbDelayLine
{
public:
    enum { MemoryCells = 8192, CombCount = 6 };

    CCombFilter();

    // G1 = damping, G2 = (1 - damping) x feedback; the loop must lose
    // energy (G1 + G2 < 1) or the comb would ring forever: then, and when
    // the memory cannot be had or the delay does not fit it, 0 and the comb
    // is invalid until a setup succeeds.
    int Setup(int index, int rate, int delay, double feedback, double damping);

    void Reset() override;
    // One comb alone: the delayed signal of each sample, unscaled (the
    // engine runs its six combs together through RunBank).
    int ProcessFixed(const int32_t* in, int32_t* out, int count) override;
    int ProcessFloat(const float* in, float* out, int count) override;
    // The comb's ring with silence as input, added to what out holds.
    int TailFixed(int32_t* out, int capacity, int* produced) override;
    int TailFloat(float* out, int capacity, int* produced) override;

    int GetIndex() const { return m_nIndex; }
    float GetG1() const { return m_fG1; }
    float GetG2() const { return m_fG2; }

    // The bank: all combs over one block with one write index (taken from
    // the first and stored back into all); out = the combs' sum, scaled by
    // 21/128 (fixed) or 0.166666 (float). The caller checks validity.
    template <class Arith>
    static void RunBank(CCombFilter* combs, const typename Arith::Cell* in,
                        typename Arith::Cell* out, int count);

    template <class Arith> int RunSingle(const typename Arith::Cell* in, typename Arith::Cell* out, int count);
    template <class Arith> int RunTail(typename Arith::Cell* out, int capacity, int* produced);

private:
    int32_t& Prev(int32_t*) { return m_nPrev; }
    float& Prev(float*) { return m_fPrev; }

    int m_nIndex;
    int32_t m_nPrev;        // previous delayed output p, fixed path
    float m_fPrev;          // the same, float path
    float m_fG1;
    float m_fG2;
    int32_t m_nG1;
    int32_t m_nG2;
};
