// The reverb's floating-point path: float cells in units of full scale, the
// equaliser run in floats on the wet signal, the mix in doubles scaled back
// by 32767.
#include "plugins/effectrix/Float/FloatCell.h"
#include "plugins/effectrix/Reverb/ReverbMath.h"
#include "plugins/effectrix/Reverb/ReverbRun.h"

void CReverbEngine::RunBlockFloat(short* samples, int count)
{
    RunBlock<CFloatCell>(samples, count);
}

int CReverbEngine::RunTailFloat(short* samples, int capacity)
{
    return RunTail<CFloatCell>(samples, capacity);
}

void CReverbEngine::MixWet(float* wet, void*, short* block, int count)
{
    float* sections = static_cast<float*>(m_pEq);
    for (int i = 0; i < count; ++i) {
        float x = wet[i];
        // Per section: c0, c1 feedback, c2, c3 feed-forward, c4 gain, then
        // the states s1 and s2.
        for (int s = 0; s < m_nEqSections; ++s) {
            float* c = sections + s * 7;
            const float w = c[0] * c[5] + c[1] * c[6] + x;
            const float y = (c[2] * c[5] + c[3] * c[6] + w) * c[4];
            c[6] = c[5];
            c[5] = CFloatCell::Store(w);
            x = y;
        }
        if (m_dDryGain == 0)
            block[i] = Saturate16(m_dWetGain == 1.0 ? x * 32767.0 : m_dWetGain * x * 32767.0);
        else
            block[i] = Saturate16(m_dWetGain * x * 32767.0 + block[i] * m_dDryGain);
    }
}
