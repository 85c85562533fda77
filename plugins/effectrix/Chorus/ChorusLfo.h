// CChorusLfo: the chorus's sine oscillator. A quarter-wave table of N + 1
// steps spans Q samples; the offset it gives is centre +- depth in 16.16
// samples, interpolated linearly between table steps, so one period lasts
// 4Q samples whatever the table size.
#pragma once

#include <cstdint>

class CChorusLfo
{
public:
    enum { MaxTableSteps = 8192 };

    CChorusLfo();

    // Q samples per quarter period (0: no modulation) and a depth in
    // samples; rebuilds the table. The step count and accumulator are left
    // for Resync.
    void Configure(int quarterPeriod, int depthSamples);
    // The state the stepping reaches position samples after starting at
    // step 0 with an empty accumulator; nothing without modulation.
    void Resync(int64_t position);
    int IsModulating() const { return m_nQuarter > 0 && m_nDepth > 0; }
    // The offset for the current sample (16.16 samples; 64 bits, since twice
    // the largest depth does not fit 32).
    int64_t Offset() const;
    // Moves on by one sample.
    void Step()
    {
        m_nAccumulator += m_nSteps;
        if (m_nAccumulator >= m_nQuarter) {
            m_nAccumulator -= m_nQuarter;
            if (++m_nStep >= 4 * m_nSteps)
                m_nStep = 0;
        }
    }

    int GetQuarterPeriod() const { return m_nQuarter; }
    int GetTableSteps() const { return m_nSteps; }
    // The step count within one period (0 .. 4N - 1) and the accumulator.
    int GetStep() const { return m_nStep; }
    int GetAccumulator() const { return m_nAccumulator; }
    int32_t GetTableEntry(int i) const { return m_anTable[i]; }

private:
    // The offset at step s: centre + T[k] in quadrants 0 and 1, centre -
    // T[k] in 2 and 3, with k rising in quadrants 0 and 2 and falling in 1
    // and 3.
    int64_t ValueAt(int step) const;

    int32_t m_anTable[MaxTableSteps + 1];
    int m_nSteps;        // N, table steps per quarter period
    int m_nQuarter;      // Q, samples per quarter period
    int m_nDepth;        // depth in samples
    int64_t m_nCentre;   // depth x 65536
    int m_nStep;         // S, kept within one period (the value repeats)
    int m_nAccumulator;  // 0 .. Q - 1
};
