/*
 * Turns chorus settings in milliseconds, hertz and gain factors into sample counts and fixed-point
 * gains, then runs mono samples through a circular line with them. Process and GetTail share one
 * loop shape: Delayed reads the line, the current slot is written, and Advance moves the write
 * index and the LFO together. Gains, delay, depth and rate act at once, whereas a position from
 * SetLfoPosition waits for the next resync and the tail counter is loaded by Reset, so Reset
 * belongs before each stream.
 */
#include "plugins/effectrix/Chorus/ChorusEngine.h"

#include <cmath>
#include <cstring>
#include <new>

#include "plugins/effectrix/Reverb/ReverbMath.h"

namespace {

// Samples in ms at rate, floored; NaN and values beyond 32 bits come back
// as a count the callers refuse.
int64_t SamplesOf(int rate, double milliseconds)
{
    double samples = std::floor(rate * milliseconds * 0.001);
    // NaN fails the comparison, so negating it sends NaN here as well, and a negative count is
    // refused by both callers.
    if (!(samples > -2147483648.0))
        return -1;
    if (samples > 2147483647.0)
        return int64_t(1) << 40;
    return static_cast<int64_t>(samples);
}

int32_t Clamp16(int64_t value)
{
    return Saturate16(value);
}

}

CChorusEngine::CChorusEngine()
    : m_dDelay(0), m_dDepth(0), m_dRate(0), m_dFeedback(0), m_dWet(0), m_dDry(0), m_nSampleRate(44100),
      m_pLine(nullptr), m_nLength(0), m_nMask(0), m_nWrite(0), m_nDelaySamples(0), m_nTotalDelay(0),
      m_nDepthSamples(0), m_nWet(0), m_nDry(0), m_nFeedback(0), m_nQuarter(0), m_nPosition(0),
      m_nTailLength(0), m_nTailRemaining(0)
{
    // The delay goes first because it allocates the line and sets the total delay from which
    // SetFeedback computes the tail. At 44100 Hz, 50 ms is 2205 samples and the line gets 4096
    // entries.
    SetDelay(50.0);
    SetDryGain(1.0);
    SetWetGain(0.5);
    SetFeedback(0.25);
    SetRate(0.5);
    SetDepth(5.0);
}

CChorusEngine::~CChorusEngine()
{
    delete[] m_pLine;
}

HRESULT CChorusEngine::SizeLine()
{
    const int needed = m_nDelaySamples + m_nDepthSamples;
    int wanted = 1;
    // Strictly above needed, so each distance from 0 to needed behind the write index has its own
    // slot. Delay 2205 plus depth 220 is 2425, which again gives 4096.
    while (wanted <= needed)
        wanted <<= 1;
    if (m_nLength < wanted) {
        // Failure leaves the old line, length and total delay in place; the callers then put back
        // their own sample count, so the members still agree.
        int32_t* line = new (std::nothrow) int32_t[wanted];
        if (!line)
            return E_OUTOFMEMORY;
        if (m_nLength > 0)
            std::memcpy(line, m_pLine, size_t(m_nLength) * sizeof(int32_t));
        std::memset(line + m_nLength, 0, size_t(wanted - m_nLength) * sizeof(int32_t));
        delete[] m_pLine;
        m_pLine = line;
        m_nLength = wanted;
    }
    m_nTotalDelay = needed;
    m_nMask = m_nLength - 1;
    return S_OK;
}

HRESULT CChorusEngine::SetDelay(double milliseconds)
{
    // The line holds at most 2^30 samples: longer delays are refused too.
    const int64_t samples = SamplesOf(m_nSampleRate, milliseconds);
    if (samples <= 0 || samples > (int64_t(1) << 29))
        return E_INVALIDARG;
    const int oldSamples = m_nDelaySamples;
    m_nDelaySamples = static_cast<int>(samples);
    HRESULT hr = SizeLine();
    if (FAILED(hr)) {
        m_nDelaySamples = oldSamples;
        return hr;
    }
    m_dDelay = milliseconds;
    return S_OK;
}

HRESULT CChorusEngine::SetDepth(double milliseconds)
{
    const int64_t samples = SamplesOf(m_nSampleRate, milliseconds);
    // The limit keeps the LFO's table entries within 32 bits: 32767 x 65536 is 2147418112.
    if (samples < 0 || samples > MaxDepthSamples)
        return E_INVALIDARG;
    const int oldSamples = m_nDepthSamples;
    m_nDepthSamples = static_cast<int>(samples);
    HRESULT hr = SizeLine();
    if (FAILED(hr)) {
        m_nDepthSamples = oldSamples;
        return hr;
    }
    m_dDepth = milliseconds;
    ConfigureLfo();
    m_lfo.Resync(m_nPosition);
    return S_OK;
}

HRESULT CChorusEngine::SetRate(double hertz)
{
    m_dRate = hertz;
    m_nQuarter = 0;
    // At 44100 Hz, 0.5 Hz gives a quarter period of 22050 samples. Zero, negative and NaN rates
    // skip this block and leave 0, which means no modulation.
    if (hertz > 0) {
        double quarter = std::floor(m_nSampleRate / hertz * 0.25);
        // Beyond 2^30 samples a quarter period lasts longer than any
        // material; the accumulator stays within 32 bits below that.
        if (quarter > double(1 << 30))
            quarter = double(1 << 30);
        m_nQuarter = quarter >= 1 ? static_cast<int>(quarter) : 0;
    }
    ConfigureLfo();
    m_lfo.Resync(m_nPosition);
    return S_OK;
}

void CChorusEngine::ConfigureLfo()
{
    m_lfo.Configure(m_nQuarter, m_nDepthSamples);
}

HRESULT CChorusEngine::SetFeedback(double factor)
{
    m_dFeedback = factor;
    m_nFeedback = GainToFixed(factor);
    ComputeTailLength();
    return S_OK;
}

HRESULT CChorusEngine::SetWetGain(double factor)
{
    m_dWet = factor;
    m_nWet = GainToFixed(factor);
    ComputeTailLength();
    return S_OK;
}

HRESULT CChorusEngine::SetDryGain(double factor)
{
    m_dDry = factor;
    m_nDry = GainToFixed(factor);
    return S_OK;
}

void CChorusEngine::ComputeTailLength()
{
    // The loop loses g = feedback x wet per pass through the line; the tail
    // lasts until that has fallen by 2^16. Negative factors give no tail.
    const double g = m_dFeedback * m_dWet;
    // Stays 0 when g is 1 or more, since such a loop does not decay. With feedback 0.25 and wet
    // 0.5, g is 0.125, or 3 bits lost per pass, so a total delay of 2205 gives 16 x 2205 / 3 =
    // 11760 samples.
    m_nTailLength = 0;
    if (g > 1e-8 && g < 1.0) {
        double length = std::floor(-16.0 * m_nTotalDelay / std::log2(g));
        m_nTailLength = length >= 2147483647.0 ? INT32_MAX : static_cast<int>(length);
    }
}

BOOL CChorusEngine::SetSampleRate(const WAVEFORMATEX* format)
{
    if (!format || format->nSamplesPerSec == 0 || format->nSamplesPerSec > 0x7FFFFFFFu)
        return TRUE;
    const int rate = static_cast<int>(format->nSamplesPerSec);
    if (rate != m_nSampleRate) {
        m_nSampleRate = rate;
        SetDelay(m_dDelay);
        SetDepth(m_dDepth);
        SetRate(m_dRate);
    }
    return TRUE;
}

BOOL CChorusEngine::SetLfoPosition(int pass, long start, long length)
{
    // Only stored: the phase moves at the next Reset, SetRate or SetDepth.
    m_nPosition = start;
    return TRUE;
}

BOOL CChorusEngine::Reset()
{
    if (m_pLine)
        std::memset(m_pLine, 0, size_t(m_nLength) * sizeof(int32_t));
    m_nWrite = 0;
    // A later gain change alters m_nTailLength but not this running count.
    m_nTailRemaining = m_nTailLength;
    m_lfo.Resync(m_nPosition);
    return TRUE;
}

int32_t CChorusEngine::Delayed() const
{
    // Without modulation the read stays the full delay plus depth behind the write index. The mask
    // also wraps negative differences, because the length is a power of two.
    if (!m_lfo.IsModulating())
        return m_pLine[(m_nWrite - m_nTotalDelay) & m_nMask];
    const int64_t offset = m_lfo.Offset();
    // The offset runs from 0 to twice the depth. With total 2425 and depth 220, the centre reads
    // 2205 samples back and the crest 1985; the low 16 bits blend towards the next, newer sample.
    const int i = static_cast<int>((offset >> 16) + m_nWrite - m_nTotalDelay) & m_nMask;
    const int64_t fraction = offset & 0xFFFF;
    const int64_t here = m_pLine[i];
    const int64_t next = m_pLine[(i + 1) & m_nMask];
    return static_cast<int32_t>(here + (((next - here) * fraction) >> 16));
}

void CChorusEngine::Advance()
{
    m_nWrite = (m_nWrite + 1) & m_nMask;
    if (m_lfo.IsModulating())
        m_lfo.Step();
}

BOOL CChorusEngine::Process(short* samples, int count)
{
    if (!m_pLine)
        return FALSE;
    // Wet 0 with dry 1.0 (65536) leaves the buffer as it is, and the line, write index and LFO
    // stand still.
    if (m_nWet == 0 && m_nDry == 65536)
        return TRUE;
    for (int n = 0; n < count; ++n) {
        const int32_t x = samples[n];
        // With dry 65536, wet 32768, feedback 16384, x = 1000 and d = 400, the output is 1200 and
        // the line stores 1100. Only the output is clamped to 16 bits.
        const int32_t d = Delayed();
        samples[n] = static_cast<short>(
            Clamp16(((int64_t(x) * m_nDry) >> 16) + ((int64_t(d) * m_nWet) >> 16)));
        m_pLine[m_nWrite] = static_cast<int32_t>(x + ((int64_t(d) * m_nFeedback) >> 16));
        Advance();
    }
    return TRUE;
}

BOOL CChorusEngine::GetTail(short* samples, int capacity, int* written)
{
    int ignored;
    if (!written)
        written = &ignored;
    *written = 0;
    if (!m_pLine || m_nTailRemaining <= 0 || (m_nWet == 0 && m_nDry == 65536) || capacity <= 0 || !samples)
        return FALSE;
    const int n = capacity < m_nTailRemaining ? capacity : m_nTailRemaining;
    m_nTailRemaining -= n;
    // The same steps as Process with x = 0, so the ring continues from the line and LFO phase
    // where the input stopped.
    for (int i = 0; i < n; ++i) {
        const int32_t d = Delayed();
        samples[i] = static_cast<short>(Clamp16((int64_t(d) * m_nWet) >> 16));
        m_pLine[m_nWrite] = static_cast<int32_t>((int64_t(d) * m_nFeedback) >> 16);
        Advance();
    }
    *written = n;
    return TRUE;
}
