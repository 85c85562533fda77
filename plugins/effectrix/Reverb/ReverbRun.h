// The reverb's block and tail, written once over the arithmetic of a path
// (Fixed/ and Float/ instantiate them).
#pragma once

#include <cstring>

#include "plugins/effectrix/Reverb/CombKernels.h"
#include "plugins/effectrix/Reverb/ReverbEngine.h"

template <class Arith>
void CReverbEngine::RunBlock(short* samples, int count)
{
    typedef typename Arith::Cell Cell;
    Cell* a = static_cast<Cell*>(m_pWorkA);
    Cell* b = static_cast<Cell*>(m_pWorkB);
    if (m_pEarly) {
        m_pEarly->RunBlock<Arith>(samples, b, count);
    } else {
        for (int i = 0; i < count; ++i)
            b[i] = Arith::FromSample(samples[i]);
    }
    CCombFilter::RunBank<Arith>(m_aCombs, b, a, count);
    m_apAllpass[0]->RunBlock<Arith>(a, b, count);
    m_apAllpass[1]->RunBlock<Arith>(b, a, count);
    MixWet(a, b, samples, count);
}

// The tail drains the stages in their order: while the early reflections
// ring, their ring runs through the combs and both all-passes; then the
// combs' own rings (averaged over the six) through both all-passes; then
// the first all-pass's ring through the second; then the second's alone.
template <class Arith>
int CReverbEngine::RunTail(short* samples, int capacity)
{
    typedef typename Arith::Cell Cell;
    Cell* a = static_cast<Cell*>(m_pWorkA);
    Cell* b = static_cast<Cell*>(m_pWorkB);
    int n = 0;
    if (m_pEarly && m_pEarly->GetRemainingTail() > 0) {
        m_pEarly->RunTail<Arith>(b, capacity, &n);
        CCombFilter::RunBank<Arith>(m_aCombs, b, a, n);
        m_apAllpass[0]->RunBlock<Arith>(a, b, n);
        m_apAllpass[1]->RunBlock<Arith>(b, a, n);
        MixWet(a, b, samples, n);
        return n;
    }
    while (!m_bCombsDrained) {
        std::memset(a, 0, size_t(capacity) * sizeof(Cell));
        n = 0;
        for (CCombFilter& comb : m_aCombs) {
            int produced = 0;
            comb.RunTail<Arith>(a, capacity, &produced);
            if (produced > n)
                n = produced;
        }
        if (n > 0) {
            for (int i = 0; i < n; ++i)
                a[i] = Arith::CombTailOut(a[i]);
            m_apAllpass[0]->RunBlock<Arith>(a, b, n);
            m_apAllpass[1]->RunBlock<Arith>(b, a, n);
            MixWet(a, b, samples, n);
            return n;
        }
        m_bCombsDrained = 1;
    }
    while (m_nTailAllpass < 2) {
        m_apAllpass[m_nTailAllpass]->RunTail<Arith>(a, capacity, &n);
        if (n > 0)
            break;
        ++m_nTailAllpass;
    }
    if (m_nTailAllpass >= 2)
        return 0;
    if (m_nTailAllpass == 1) {
        MixWet(a, b, samples, n);
    } else {
        m_apAllpass[1]->RunBlock<Arith>(a, b, n);
        MixWet(b, a, samples, n);
    }
    return n;
}
