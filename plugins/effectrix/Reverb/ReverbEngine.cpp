/*
 * Builds a reverb's parts from a preset and a sample rate, then passes blocks of 16-bit samples to
 * a fixed or float path chosen at construction. Rebuild makes the equaliser, early reflections,
 * all-passes and combs in turn and stops at the first failure. Presets and new rates go through
 * it, a new decay rebuilds only the combs, and gains are merely stored. Process and GetTail share
 * two work buffers that grow on demand, and neither runs the elements unless ElementsValid accepts
 * them.
 */
#include "plugins/effectrix/Reverb/ReverbEngine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "audio/engine/effects/filters/FilterFactory.h"
#include "plugins/effectrix/Reverb/ReverbMath.h"
#include "plugins/effectrix/Reverb/ReverbPresets.h"
#include "plugins/effectrix/Reverb/ReverbSettings.h"

const int CReverbEngine::CombDelayMs[CCombFilter::CombCount] = {78, 72, 68, 61, 56, 50};
const int CReverbEngine::AllpassDelayMs[2] = {6, 2};
const double CReverbEngine::ShortestDecay = 0.25;
const double CReverbEngine::LongestDecay = 100.0;

namespace {

// Feedback of the combs: f = 1 - FeedbackConstant / decay.
const double kFeedbackConstant = 0.366;

}

CReverbEngine* CReverbEngine::Create()
{
    return Create(ReadReverbFloatingPoint());
}

CReverbEngine* CReverbEngine::Create(int bFloatingPoint)
{
    CReverbEngine* engine = new (std::nothrow) CReverbEngine(bFloatingPoint);
    // The preset's result is not passed on. As the combs are built last, a failure at any step
    // here leaves them invalid, which ElementsValid detects.
    if (engine)
        engine->SetPreset(0);
    return engine;
}

void CReverbEngine::Destroy(CReverbEngine* engine)
{
    delete engine;
}

CReverbEngine::CReverbEngine(int bFloatingPoint)
    : m_nPreset(0), m_dEarlyType(0), m_dWetGain(0), m_dDryGain(1.0), m_dLowPass(-1),
      m_dHighPass(-1), m_dUnread(0), m_dDecay(1.0), m_nSampleRate(44100), m_apAllpass(),
      m_pEarly(nullptr), m_pWorkA(nullptr), m_pWorkB(nullptr), m_nWorkCapacity(0), m_pEq(nullptr),
      m_nEqSections(0), m_nTailAllpass(0), m_bCombsDrained(0), m_bFloatingPoint(bFloatingPoint ? 1 : 0)
{
}

CReverbEngine::~CReverbEngine()
{
    delete m_pEarly;
    delete m_apAllpass[0];
    delete m_apAllpass[1];
    FreeEqualiser();
    FreeWorkBuffers();
}

int CReverbEngine::SetSampleRate(const WAVEFORMATEX* format)
{
    if (!format)
        return 0;
    // Rates beyond the 32-bit signed range are no rate at all.
    int rate = format->nSamplesPerSec > 0x7FFFFFFFu ? 0 : static_cast<int>(format->nSamplesPerSec);
    // An unchanged rate returns early and so keeps the sounding tail. A new one needs a full
    // rebuild, since delays are counted in samples and the filter is designed for the rate.
    if (rate == m_nSampleRate)
        return 1;
    m_nSampleRate = rate;
    return SUCCEEDED(Rebuild()) ? 1 : 0;
}

HRESULT CReverbEngine::SetPreset(int index)
{
    // Checked before any member changes, so a refused index leaves the current preset intact.
    if (index < 0 || index >= PresetCount)
        return E_INVALIDARG;
    const CReverbPreset& preset = theReverbPresets[index];
    m_nPreset = index;
    m_dEarlyType = preset.earlyType;
    m_dDecay = preset.decay;
    m_dUnread = preset.unread;
    m_dWetGain = preset.wetGain;
    m_dDryGain = preset.dryGain;
    m_dHighPass = preset.highPass;
    m_dLowPass = preset.lowPass;
    return Rebuild();
}

HRESULT CReverbEngine::SetWetGain(double gain)
{
    m_dWetGain = gain;
    return S_OK;
}

HRESULT CReverbEngine::SetDryGain(double gain)
{
    m_dDryGain = gain;
    return S_OK;
}

bool CReverbEngine::IsApplicableDecay(double seconds)
{
    // NaN fails both comparisons.
    return seconds >= ShortestDecay && seconds <= LongestDecay;
}

HRESULT CReverbEngine::SetDecay(double seconds)
{
    // Refused: the combs keep their last valid build.
    if (!IsApplicableDecay(seconds))
        return E_INVALIDARG;
    const double previous = m_dDecay;
    m_dDecay = seconds;
    // Each comb's Setup replaces and zeroes its memory, so a change of decay also drops what the
    // combs were still ringing.
    const HRESULT hr = BuildCombs();
    if (FAILED(hr)) {
        // A decay that could not be built is not kept: the combs are built
        // again for the one before.
        m_dDecay = previous;
        BuildCombs();
    }
    return hr;
}

HRESULT CReverbEngine::Rebuild()
{
    HRESULT hr = BuildEqualiser();
    if (SUCCEEDED(hr))
        hr = BuildEarlyReflections();
    if (SUCCEEDED(hr))
        hr = BuildAllpasses();
    if (SUCCEEDED(hr))
        hr = BuildCombs();
    return hr;
}

void CReverbEngine::FreeEqualiser()
{
    std::free(m_pEq);
    m_pEq = nullptr;
    m_nEqSections = 0;
}

HRESULT CReverbEngine::BuildEqualiser()
{
    FreeEqualiser();
    const double nyquist = m_nSampleRate / 2.0;
    // A cutoff counts only from 0 up to, but not including, half the sample rate, so -1 switches
    // it off. At 8000 Hz a 5000 Hz low-pass is left out because the limit is 4000.
    const bool lowPass = m_dLowPass >= 0 && m_dLowPass < nyquist;
    const bool highPass = m_dHighPass >= 0 && m_dHighPass < nyquist;
    // Having no equaliser is a valid state: m_pEq stays null with zero sections.
    if (!lowPass && !highPass)
        return S_OK;
    AudEqParams band{};
    band.family = 2;
    // With both cutoffs active one band-pass does the work, from the high-pass cutoff up to the
    // low-pass cutoff.
    if (lowPass && highPass) {
        band.bandType = AudEqBandPass;
        band.frequency1 = static_cast<long>(m_dHighPass);
        band.frequency2 = static_cast<long>(m_dLowPass);
    } else if (lowPass) {
        band.bandType = AudEqLowPass;
        band.frequency1 = band.frequency2 = static_cast<long>(m_dLowPass);
    } else {
        band.bandType = AudEqHighPass;
        band.frequency1 = band.frequency2 = static_cast<long>(m_dHighPass);
    }
    band.sections = 1;
    band.passGainDb = 0;
    band.stopGainDb = -96;
    CFilterFactory factory;
    if (!factory.Design(static_cast<unsigned>(m_nSampleRate), band) || factory.GetStageCount() <= 0)
        return E_FAIL;
    const int count = factory.GetStageCount();
    const IIR* stages = factory.GetStages();
    // A section takes seven 4-byte cells: five coefficients, then two of filter state, which
    // calloc starts at zero. The fixed path copies whole IIR records here, so IIR must keep to
    // that size.
    void* sections = std::calloc(size_t(count), 7 * 4);
    if (!sections) {
        factory.FreeMem();
        return E_OUTOFMEMORY;
    }
    if (m_bFloatingPoint) {
        float* cells = static_cast<float*>(sections);
        for (int s = 0; s < count; ++s) {
            const int32_t coefficients[5] = {stages[s].a1, stages[s].a2, stages[s].b1, stages[s].b2, stages[s].gain};
            // The coefficients are 16.16 fixed point: 32768 becomes 0.5.
            for (int c = 0; c < 5; ++c)
                cells[s * 7 + c] = static_cast<float>(coefficients[c] * (1.0 / 65536.0));
        }
    } else {
        std::memcpy(sections, stages, size_t(count) * sizeof(IIR));
    }
    factory.FreeMem();
    m_pEq = sections;
    m_nEqSections = count;
    return S_OK;
}

HRESULT CReverbEngine::BuildEarlyReflections()
{
    delete m_pEarly;
    m_pEarly = nullptr;
    // Type 0 means no early reflections; the null pointer left here is accepted by ElementsValid.
    if (m_dEarlyType == 0)
        return S_OK;
    m_pEarly = new (std::nothrow) CEarlyReflections;
    if (!m_pEarly)
        return E_OUTOFMEMORY;
    // On failure the invalid object stays in place, and ElementsValid then keeps the engine from
    // running it.
    if (!m_pEarly->Setup(m_nSampleRate, m_dEarlyType == 1 ? theSixTaps : theEighteenTaps))
        return E_OUTOFMEMORY;
    return S_OK;
}

HRESULT CReverbEngine::BuildAllpasses()
{
    // Both are cleared before either is built, so a failure part way leaves a null pointer and not
    // a filter for the old rate.
    for (int i = 0; i < 2; ++i) {
        delete m_apAllpass[i];
        m_apAllpass[i] = nullptr;
    }
    for (int i = 0; i < 2; ++i) {
        m_apAllpass[i] = new (std::nothrow) CAllpassFilter;
        if (!m_apAllpass[i])
            return E_OUTOFMEMORY;
        // At 44100 Hz, 6 ms is 264.6 samples, rounded to 265 and raised to the prime 269.
        int delay = NextPrime(RoundedMulDiv(m_nSampleRate, AllpassDelayMs[i], 1000));
        if (!m_apAllpass[i]->Setup(m_nSampleRate, delay))
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CReverbEngine::BuildCombs()
{
    // A decay of 1 s gives 0.634 and the shortest, 0.25 s, gives -0.464. With a damping of 0.2, a
    // 1 s decay makes the loop gain 0.2 + 0.8 x 0.634 = 0.7072, below the 1 that Setup refuses.
    const double feedback = 1.0 - kFeedbackConstant / m_dDecay;
    for (int i = 0; i < CCombFilter::CombCount; ++i) {
        // Different primes share no factor, so the combs' echoes seldom coincide. The longest
        // delay, 78 ms, fits the 8192 cells up to about 105 kHz.
        int delay = NextPrime(RoundedMulDiv(m_nSampleRate, CombDelayMs[i], 1000));
        if (!m_aCombs[i].Setup(i, m_nSampleRate, delay, feedback, CombDamping(m_nSampleRate, i))) {
            // A loop that would not decay, or a delay beyond the comb's
            // memory (rates far above the host's), is a bad argument;
            // otherwise the memory was missing.
            bool refused = !(m_aCombs[i].GetG1() + m_aCombs[i].GetG2() < 1.0f) ||
                           delay < 0 || delay >= CCombFilter::MemoryCells;
            return refused ? E_INVALIDARG : E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

// Clears everything that carries sound from one block to the next, while coefficients, delays and
// gains stay as built.
int CReverbEngine::Reset()
{
    for (CCombFilter& comb : m_aCombs)
        comb.Reset();
    for (CAllpassFilter* allpass : m_apAllpass)
        if (allpass)
            allpass->Reset();
    if (m_pEarly)
        m_pEarly->Reset();
    if (m_pEq) {
        if (m_bFloatingPoint) {
            float* cells = static_cast<float*>(m_pEq);
            // Cells 5 and 6 of a section are its filter state, matching w1 and w2 in the fixed
            // path.
            for (int s = 0; s < m_nEqSections; ++s)
                cells[s * 7 + 5] = cells[s * 7 + 6] = 0;
        } else {
            IIR* sections = static_cast<IIR*>(m_pEq);
            for (int s = 0; s < m_nEqSections; ++s)
                sections[s].w1 = sections[s].w2 = 0;
        }
    }
    // A capacity above zero implies that both buffers exist, so the pointers need no test.
    if (m_nWorkCapacity > 0) {
        std::memset(m_pWorkA, 0, size_t(m_nWorkCapacity) * 4);
        std::memset(m_pWorkB, 0, size_t(m_nWorkCapacity) * 4);
    }
    // The tail's progress is cleared along with the signal, so the next tail starts from its
    // beginning.
    m_nTailAllpass = 0;
    m_bCombsDrained = 0;
    return 1;
}

void CReverbEngine::FreeWorkBuffers()
{
    std::free(m_pWorkA);
    std::free(m_pWorkB);
    m_pWorkA = m_pWorkB = nullptr;
    m_nWorkCapacity = 0;
}

// Buffers grow but never shrink, and growing discards their contents, so nothing may be kept in
// them across this call. A cell is 4 bytes on either path.
int CReverbEngine::EnsureWorkBuffers(int count)
{
    if (count <= m_nWorkCapacity)
        return 1;
    FreeWorkBuffers();
    m_pWorkA = std::calloc(size_t(count), 4);
    m_pWorkB = std::calloc(size_t(count), 4);
    if (!m_pWorkA || !m_pWorkB) {
        // Frees whichever buffer was obtained and leaves the capacity at 0, so a later call tries
        // again.
        FreeWorkBuffers();
        return 0;
    }
    m_nWorkCapacity = count;
    return 1;
}

int CReverbEngine::ElementsValid() const
{
    for (const CCombFilter& comb : m_aCombs)
        if (!comb.IsValid())
            return 0;
    for (const CAllpassFilter* allpass : m_apAllpass)
        if (!allpass || !allpass->IsValid())
            return 0;
    // Early reflections are optional, but once present they must be valid.
    return !m_pEarly || m_pEarly->IsValid();
}

int CReverbEngine::Process(short* samples, int count)
{
    // Comes before the other checks: a bypassed engine or an empty block succeeds with the samples
    // untouched, even if the pointer is null.
    if (Bypassed() || count == 0)
        return 1;
    if (count < 0 || !samples || !EnsureWorkBuffers(count) || !ElementsValid())
        return 0;
    if (m_bFloatingPoint)
        RunBlockFloat(samples, count);
    else
        RunBlockFixed(samples, count);
    return 1;
}

// Meant to be called repeatedly after the input ends: 1 means samples were produced, 0 that none
// were.
int CReverbEngine::GetTail(short* samples, int capacity, int* produced)
{
    int ignored;
    if (!produced)
        produced = &ignored;
    *produced = 0;
    if (Bypassed() || !samples || capacity <= 0)
        return 0;
    // Cleared before the remaining checks, so a failure below leaves silence in the buffer.
    std::memset(samples, 0, size_t(capacity) * sizeof(short));
    if (!EnsureWorkBuffers(capacity) || !ElementsValid())
        return 0;
    *produced = m_bFloatingPoint ? RunTailFloat(samples, capacity) : RunTailFixed(samples, capacity);
    return *produced > 0 ? 1 : 0;
}
