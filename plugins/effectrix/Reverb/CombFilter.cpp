#include "plugins/effectrix/Reverb/CombFilter.h"

#include "plugins/effectrix/Reverb/ReverbMath.h"

CCombFilter::CCombFilter()
    : m_nIndex(0), m_nPrev(0), m_fPrev(0), m_fG1(0), m_fG2(0), m_nG1(0), m_nG2(0)
{
}

int CCombFilter::Setup(int index, int rate, int delay, double feedback, double damping)
{
    FreeMemory();
    m_nIndex = index;
    m_fG1 = static_cast<float>(damping);
    m_fG2 = static_cast<float>((1.0 - damping) * feedback);
    m_nG1 = GainToFixed(m_fG1);
    m_nG2 = GainToFixed(m_fG2);
    // The loop gain is rounded to a float once and that one value is both
    // checked and handed on: on an x87 build a sum left in a register keeps
    // more precision than the stored float, so two sums could disagree.
    volatile float loopGain = m_fG1 + m_fG2;
    const float gain = loopGain;
    // A loop that keeps or gains energy (or a NaN gain) would never decay:
    // the comb stays invalid and the rebuild that asked for it fails.
    if (!(gain < 1.0f))
        return 0;
    return CReverbDelayLine::Setup(rate, delay, gain, MemoryCells - 1);
}

void CCombFilter::Reset()
{
    m_nPrev = 0;
    m_fPrev = 0;
    CReverbDelayLine::Reset();
}
