/*
 * Prepares the tapped delay line for a sample rate and tap table, and clears it for a new signal.
 * Setup marks the object valid only after the taps fit and the memory exists.
 */
#include "plugins/effectrix/Reverb/EarlyReflections.h"

#include <cstring>

#include "plugins/effectrix/Reverb/ReverbMath.h"
#include "plugins/effectrix/Reverb/ReverbMemory.h"

CEarlyReflections::CEarlyReflections()
    : m_bValid(0), m_pMemory(nullptr), m_nMask(MemoryCells - 1), m_nWrite(0), m_nLongest(0),
      m_nTailRemaining(0), m_anTapOffsets(), m_nTapCount(0), m_pTable(&theSixTaps), m_nDcSum(0),
      m_nDcCount(0)
{
}

CEarlyReflections::~CEarlyReflections()
{
    FreeDelayMemory(m_pMemory);
}

int CEarlyReflections::Setup(int rate, const CTapTable& table)
{
    FreeDelayMemory(m_pMemory);
    m_pMemory = nullptr;
    m_bValid = 0;
    m_pTable = &table;
    m_nTapCount = table.count < MaxTaps ? table.count : MaxTaps;
    for (int k = 0; k < m_nTapCount; ++k) {
        // Table delays are in 1/10000 s: an entry of 100 at 44100 Hz gives 441 samples, raised to
        // the prime 443.
        int delay = NextPrime(RoundedMulDiv(rate, table.delays[k], 10000));
        if (delay < 0 || delay >= MemoryCells)
            return 0;
        m_anTapOffsets[k] = -delay;
    }
    // The last tap is taken as the longest, so a table must list its delays in ascending order.
    m_nLongest = m_nTapCount > 0 ? -m_anTapOffsets[m_nTapCount - 1] : 0;
    m_pMemory = AllocDelayMemory(MemoryCells);
    if (!m_pMemory)
        return 0;
    m_bValid = 1;
    Reset();
    return 1;
}

void CEarlyReflections::Reset()
{
    if (m_pMemory)
        std::memset(m_pMemory, 0, size_t(MemoryCells) * 4);
    m_nWrite = 0;
    m_nTailRemaining = m_nLongest;
    m_nDcSum = 0;
    m_nDcCount = 0;
}
