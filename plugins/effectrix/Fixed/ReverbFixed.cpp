// The reverb's fixed-point path: 32-bit integer cells, the wet signal
// saturated to 16 bits, equalised by the audio engine's IIR sections and
// mixed with 16.16 gains.
#include "audio/engine/effects/filters/FilterIIR.h"
#include "plugins/effectrix/Fixed/FixedCell.h"
#include "plugins/effectrix/Reverb/ReverbMath.h"
#include "plugins/effectrix/Reverb/ReverbRun.h"

void CReverbEngine::RunBlockFixed(short* samples, int count)
{
    RunBlock<CFixedCell>(samples, count);
}

int CReverbEngine::RunTailFixed(short* samples, int capacity)
{
    return RunTail<CFixedCell>(samples, capacity);
}

void CReverbEngine::MixWet(int32_t* wet, void* scratch, short* block, int count)
{
    short* wet16 = static_cast<short*>(scratch);
    for (int i = 0; i < count; ++i)
        wet16[i] = Saturate16(int64_t(wet[i]));
    if (m_nEqSections > 0 && count > 0)
        FilterIIR(static_cast<IIR*>(m_pEq), m_nEqSections, wet16, count);
    const int64_t wetF = GainToFixed(m_dWetGain);
    const int64_t dryF = GainToFixed(m_dDryGain);
    for (int i = 0; i < count; ++i) {
        if (dryF != 0)
            block[i] = Saturate16(((wet16[i] * wetF) >> 16) + ((block[i] * dryF) >> 16));
        else if (wetF == 65536)
            block[i] = wet16[i];
        else
            block[i] = Saturate16((wet16[i] * wetF) >> 16);
    }
}
