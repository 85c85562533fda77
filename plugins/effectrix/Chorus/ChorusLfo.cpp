/*
 * Evaluates a sine from a quarter-wave table, stepping with an integer accumulator so that
 * rounding errors do not build up over time. Configure has to run before Resync, and Offset may be
 * called only while IsModulating holds, since it divides by the period and step count.
 */
#include "plugins/effectrix/Chorus/ChorusLfo.h"

#include <cmath>

CChorusLfo::CChorusLfo()
    : m_anTable(), m_nSteps(0), m_nQuarter(0), m_nDepth(0), m_nCentre(0), m_nStep(0), m_nAccumulator(0)
{
}

void CChorusLfo::Configure(int quarterPeriod, int depthSamples)
{
    m_nQuarter = quarterPeriod > 0 ? quarterPeriod : 0;
    // N never exceeds Q, so a sample advances at most one table step and Step needs just one
    // subtraction.
    m_nSteps = m_nQuarter < MaxTableSteps ? m_nQuarter : MaxTableSteps;
    m_nDepth = depthSamples;
    m_nCentre = int64_t(depthSamples) * 65536;
    const double pi = 3.14159265358979323846;
    // Without modulation (N = 0) the table is one entry of 0.
    m_anTable[0] = 0;
    for (int i = 1; i <= m_nSteps; ++i)
        m_anTable[i] = static_cast<int32_t>(
            std::floor(std::sin(pi * i / (2.0 * m_nSteps)) * depthSamples * 65536.0));
    if (m_nStep >= 4 * m_nSteps)
        m_nStep = 0;
    if (m_nAccumulator >= m_nQuarter)
        m_nAccumulator = 0;
}

void CChorusLfo::Resync(int64_t position)
{
    if (!IsModulating())
        return;
    if (position < 0)
        position = 0;
    // Whole quarters are split off first, which keeps the products small. For Q = 22050, N = 8192
    // and position 30000: k = 1, r = 7950, within = 2953, giving step 11145 and accumulator 12750.
    const int64_t q = m_nQuarter;
    const int64_t n = m_nSteps;
    const int64_t k = position / q;
    const int64_t r = position - k * q;
    const int64_t within = r * n / q;
    m_nStep = static_cast<int>((k * n + within) % (4 * n));
    if (m_nStep < 0)
        m_nStep += static_cast<int>(4 * n);
    m_nAccumulator = static_cast<int>(r * n - within * q);
}

int64_t CChorusLfo::ValueAt(int step) const
{
    const int quadrant = (step / m_nSteps) & 3;
    const int j = step % m_nSteps;
    const int k = (quadrant & 1) ? m_nSteps - j : j;
    return quadrant < 2 ? m_nCentre + m_anTable[k] : m_nCentre - m_anTable[k];
}

int64_t CChorusLfo::Offset() const
{
    const int64_t value = ValueAt(m_nStep);
    const int64_t next = ValueAt(m_nStep + 1 >= 4 * m_nSteps ? 0 : m_nStep + 1);
    const int64_t numerator = (next - value) * m_nAccumulator;
    // Division truncates towards zero, so the sign is taken out to round both ways alike: -6 / 4
    // becomes -((6 + 2) / 4) = -2.
    const int64_t half = m_nQuarter / 2;
    const int64_t fraction = numerator >= 0 ? (numerator + half) / m_nQuarter : -((-numerator + half) / m_nQuarter);
    return value + fraction;
}
