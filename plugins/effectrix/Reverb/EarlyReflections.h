// CEarlyReflections: a tapped delay line that turns the dry input into the
// first distinct echoes of a room before the combs' dense tail. The input
// enters without its running mean, so a DC offset never reaches the reverb.
#pragma once

#include <cstdint>

#include "plugins/effectrix/Reverb/TapTable.h"

class CEarlyReflections
{
public:
    enum { MemoryCells = 65536, MaxTaps = 40 };

    CEarlyReflections();
    virtual ~CEarlyReflections();

    // Taps of the table at rate: tap k reads NextPrime(MulDiv(rate, delay_k,
    // 10000)) samples back. 1 and valid on success, 0 (invalid) when the
    // memory cannot be had or a tap does not fit it.
    int Setup(int rate, const CTapTable& table);
    // Zeroes the memory and the mean, restarts the tail.
    void Reset();

    // count 16-bit samples in, count cells of reflections out.
    int ProcessFixed(const short* in, int32_t* out, int count);
    int ProcessFloat(const short* in, float* out, int count);
    // The taps' ring over silence, overwriting out; 0 with produced 0 when
    // nothing remains.
    int TailFixed(int32_t* out, int capacity, int* produced);
    int TailFloat(float* out, int capacity, int* produced);

    int IsValid() const { return m_bValid; }
    int GetLongestDelay() const { return m_nLongest; }
    int GetRemainingTail() const { return m_nTailRemaining; }
    int GetTapCount() const { return m_nTapCount; }
    // The delay in samples of tap k.
    int GetTapDelay(int k) const { return -m_anTapOffsets[k]; }

    template <class Arith> int RunBlock(const short* in, typename Arith::Cell* out, int count);
    template <class Arith> int RunTail(typename Arith::Cell* out, int capacity, int* produced);

private:
    template <class Arith> typename Arith::Cell TapSum(const typename Arith::Cell* memory, int w) const;

    int m_bValid;
    void* m_pMemory;              // MemoryCells cells
    int m_nMask;
    int m_nWrite;
    int m_nLongest;
    int m_nTailRemaining;
    int m_anTapOffsets[MaxTaps];  // negated tap delays in samples
    int m_nTapCount;
    const CTapTable* m_pTable;
    // The running mean of the input since the last reset. 64 bits: a loud
    // input overflows 32 bits of sum in about 1.5 s.
    int64_t m_nDcSum;
    int64_t m_nDcCount;
};

template <class Arith>
typename Arith::Cell CEarlyReflections::TapSum(const typename Arith::Cell* memory, int w) const
{
    typename Arith::Sum sum = 0;
    for (int k = 0; k < m_nTapCount; ++k)
        sum += Arith::TapProduct(m_pTable->weights[k], m_pTable->gains[k],
                                 memory[(w + m_anTapOffsets[k]) & m_nMask]);
    return Arith::TapOut(sum);
}

template <class Arith>
int CEarlyReflections::RunBlock(const short* in, typename Arith::Cell* out, int count)
{
    typedef typename Arith::Cell Cell;
    if (!m_bValid)
        return 0;
    if (count <= 0)
        return 1;
    for (int i = 0; i < count; ++i)
        m_nDcSum += in[i];
    m_nDcCount += count;
    const int32_t mean = static_cast<int32_t>(m_nDcSum / m_nDcCount);
    Cell* memory = static_cast<Cell*>(m_pMemory);
    int w = m_nWrite;
    for (int i = 0; i < count; ++i) {
        out[i] = TapSum<Arith>(memory, w);
        memory[w] = Arith::FromSample(in[i] - mean);
        w = (w + 1) & m_nMask;
    }
    m_nWrite = w;
    return 1;
}

template <class Arith>
int CEarlyReflections::RunTail(typename Arith::Cell* out, int capacity, int* produced)
{
    typedef typename Arith::Cell Cell;
    *produced = 0;
    if (!m_bValid)
        return 0;
    int n = capacity < m_nTailRemaining ? capacity : m_nTailRemaining;
    if (n <= 0)
        return 0;
    m_nTailRemaining -= n;
    Cell* memory = static_cast<Cell*>(m_pMemory);
    int w = m_nWrite;
    for (int i = 0; i < n; ++i) {
        out[i] = TapSum<Arith>(memory, w);
        memory[w] = 0;
        w = (w + 1) & m_nMask;
    }
    m_nWrite = w;
    *produced = n;
    return 1;
}
