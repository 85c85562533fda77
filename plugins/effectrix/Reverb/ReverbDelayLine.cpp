#include "plugins/effectrix/Reverb/ReverbDelayLine.h"

#include <cmath>
#include <cstring>

#include "plugins/effectrix/Reverb/ReverbMemory.h"
#include "plugins/effectrix/Reverb/ReverbMath.h"

CReverbDelayLine::CReverbDelayLine()
    : m_bValid(0), m_fGain(0), m_nGain(0), m_pMemory(nullptr), m_nMask(0), m_nWrite(0),
      m_nDelay(0), m_nTailLength(0), m_nTailRemaining(0), m_nRate(0)
{
}

CReverbDelayLine::~CReverbDelayLine()
{
    FreeMemory();
}

void CReverbDelayLine::FreeMemory()
{
    FreeDelayMemory(m_pMemory);
    m_pMemory = nullptr;
    m_bValid = 0;
}

int CReverbDelayLine::TailLengthOf(int delay, float gain)
{
    const double magnitude = std::fabs(gain);
    if (!(magnitude > 1e-8 && magnitude < 1.0))
        return 0;
    // Each step is stored as a double before the next: an x87 build keeps
    // more precision in its registers, and where it keeps it depends on how
    // the caller was compiled, so the length, truncated to whole samples,
    // could differ by one between a comb's setup and another caller.
    volatile double twoLog = 2.0 * std::log2(magnitude);
    volatile double length = -15.0 * delay / twoLog;
    return length >= 2147483647.0 ? INT32_MAX : static_cast<int>(length);
}

int CReverbDelayLine::Setup(int rate, int delay, float gain, int mask)
{
    FreeMemory();
    m_nRate = rate;
    m_nDelay = delay;
    m_fGain = gain;
    m_nGain = GainToFixed(gain);
    int size = mask + 1;
    if (mask == -1) {
        // Delays of reverb elements are milliseconds long; anything beyond
        // 2^24 samples is a broken rate, refused rather than allocated.
        if (delay < 0 || delay >= (1 << 24))
            return 0;
        size = 1;
        while (size <= delay)
            size <<= 1;
    }
    if (size <= 0 || (size & (size - 1)) != 0 || delay < 0 || delay >= size)
        return 0;
    m_nMask = size - 1;
    m_nTailLength = TailLengthOf(delay, gain);
    m_pMemory = AllocDelayMemory(size);
    if (!m_pMemory)
        return 0;
    m_bValid = 1;
    Reset();
    return 1;
}

void CReverbDelayLine::Reset()
{
    if (m_pMemory)
        std::memset(m_pMemory, 0, size_t(m_nMask + 1) * 4);
    m_nWrite = 0;
    m_nTailRemaining = m_nTailLength;
}

int CReverbDelayLine::TakeTail(int capacity)
{
    int n = capacity < m_nTailRemaining ? capacity : m_nTailRemaining;
    if (n < 0)
        n = 0;
    m_nTailRemaining -= n;
    return n;
}
