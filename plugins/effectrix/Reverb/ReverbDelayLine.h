// CReverbDelayLine: the delay memory of the reverb's combs and all-passes, a
// power-of-two ring of 32-bit cells (int32 in the fixed path, float in the
// float path, one kind per engine) with its gain and the length of the tail
// it rings on after the input ends.
#pragma once

#include <cstdint>

class CReverbDelayLine
{
public:
    CReverbDelayLine();
    virtual ~CReverbDelayLine();

    // Zeroes the memory and the write index and restarts the tail.
    virtual void Reset();
    // One block through the element; 0 when the element is invalid.
    virtual int ProcessFixed(const int32_t* in, int32_t* out, int count) = 0;
    virtual int ProcessFloat(const float* in, float* out, int count) = 0;
    // Up to capacity samples of the element's tail with silence as input;
    // 0 with produced 0 when nothing remains (or the element is invalid).
    virtual int TailFixed(int32_t* out, int capacity, int* produced) = 0;
    virtual int TailFloat(float* out, int capacity, int* produced) = 0;

    // rate and delay in samples; the memory holds mask + 1 cells, or for a
    // mask of -1 the smallest power of two above the delay. 1 and valid on
    // success; 0 and invalid when the memory cannot be had or the delay does
    // not fit it.
    int Setup(int rate, int delay, float gain, int mask);

    int IsValid() const { return m_bValid; }
    int GetDelay() const { return m_nDelay; }
    float GetGain() const { return m_fGain; }
    int32_t GetFixedGain() const { return m_nGain; }
    int GetMemorySize() const { return m_nMask + 1; }
    int GetTailLength() const { return m_nTailLength; }
    int GetRemainingTail() const { return m_nTailRemaining; }

    // The samples in which a loop of gain g per pass through delay samples
    // falls by 2^-7.5 (about 45 dB): trunc(-15 D / (2 log2 |g|)) for
    // 1e-8 < |g| < 1, else 0. The gain is a float, as the delay line keeps
    // it, so that a sum of float gains handed in is rounded as the line's
    // own was, whatever precision the caller's arithmetic kept.
    static int TailLengthOf(int delay, float gain);

protected:
    void FreeMemory();
    template <class Cell> Cell* Cells() { return static_cast<Cell*>(m_pMemory); }
    // The tail samples to produce now (at most capacity), taken off the
    // remaining tail.
    int TakeTail(int capacity);

    int m_bValid;
    float m_fGain;
    int32_t m_nGain;         // the gain in 16.16
    void* m_pMemory;         // mask + 1 cells
    int m_nMask;
    int m_nWrite;
    int m_nDelay;
    int m_nTailLength;
    int m_nTailRemaining;
    int m_nRate;
};
