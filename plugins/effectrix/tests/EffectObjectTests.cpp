// The reverb/chorus effect object: its interfaces, its state record, the
// checks on what it is handed, and which engine serves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "plugins/effectrix/Effect/ReverbChorusEffect.h"
#include "plugins/effectrix/tests/EffectrixTestSupport.h"

namespace {

// A bytewise comparison is sound because the record has no padding: five doubles and one 32-bit
// value make exactly 44 bytes. It also tells apart values that == would treat as equal, such as 0
// and -0.
bool SameState(const CEffectState& a, const CEffectState& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One effect held for a test (created with count 0, referenced here).
class EffectObject : public testing::Test
{
protected:
    // Creates the effect on the float path. The object starts with a count of 0, so the AddRef
    // here is the only reference the fixture owns.
    void SetUp() override
    {
        m_effect = CReverbChorusEffect::Create(1);
        ASSERT_NE(nullptr, m_effect);
        m_effect->AddRef();
    }
    // The final Release must reach 0, which fails a test that leaked a reference. The null check
    // matters because TearDown also runs when creation failed in SetUp.
    void TearDown() override
    {
        if (m_effect) {
            EXPECT_EQ(0u, m_effect->Release());
        }
    }

    CEffectState State()
    {
        CEffectState state;
        EXPECT_EQ(TRUE, m_effect->GetState(&state, sizeof state));
        return state;
    }

    CReverbChorusEffect* m_effect = nullptr;
};

// The object has two interface bases, so the pointer handed out depends on the interface asked
// for: dispatch and parameters share one, the rest use the in-place plug-in base. A wrong cast
// would give the caller the wrong method table.
TEST_F(EffectObject, AnswersItsInterfacesAndCountsReferences)
{
    const struct { const GUID* iid; bool params; } cases[] = {
        {&IID_IUnknown, false}, {&IID_IAudioPlugIn, false}, {&IID_IAudioPlugInAlias, false},
        {&IID_ISpecifyPropertyPages, false}, {&IID_IDispatch, true}, {&IID_IPlugInParams, true}};
    for (const auto& c : cases) {
        void* out = nullptr;
        ASSERT_EQ(S_OK, m_effect->QueryInterface(*c.iid, &out));
        EXPECT_EQ(c.params ? static_cast<void*>(static_cast<IPlugInParams*>(m_effect))
                           : static_cast<void*>(static_cast<IInPlaceAudioPlugIn*>(m_effect)),
                  out);
        // The query raised the count to 2, so releasing through the returned pointer must leave
        // the fixture's 1.
        EXPECT_EQ(1u, static_cast<IUnknown*>(out)->Release());
    }
    // Starts non-null to prove that a refused query clears the caller's pointer.
    void* out = &out;
    EXPECT_EQ(E_NOINTERFACE, m_effect->QueryInterface(IID_IPlugInChangeNotify, &out));
    EXPECT_EQ(nullptr, out);
}

TEST_F(EffectObject, ItsPagesAreReverbThenChorus)
{
    CAUUID pages{};
    ASSERT_EQ(S_OK, m_effect->GetPages(&pages));
    ASSERT_EQ(2u, pages.cElems);
    EXPECT_TRUE(IsEqualGUID(CLSID_ReverbPage, pages.pElems[0]));
    EXPECT_TRUE(IsEqualGUID(CLSID_ChorusPage, pages.pElems[1]));
    // The array of page ids belongs to the caller, who frees it with the COM allocator.
    CoTaskMemFree(pages.pElems);
    EXPECT_EQ(1, m_effect->GetPassCount());
}

TEST_F(EffectObject, TheStateIs44BytesWithItsDefaults)
{
    EXPECT_EQ(44, m_effect->GetStateSize());
    const CEffectState state = State();
    EXPECT_EQ(0.5, state.chorusWetMix);
    EXPECT_EQ(5.0, state.chorusModulationDepth);
    EXPECT_EQ(0.5, state.chorusModulationRate);
    EXPECT_EQ(0.25, state.reverbWetMix);
    EXPECT_EQ(1.0, state.reverbDecay);
    EXPECT_EQ(0, state.reverbOrChorus);
    // One byte larger than the record, so the oversize call below still names a real buffer; the
    // size must match exactly, neither shorter nor longer.
    char buffer[45];
    EXPECT_EQ(FALSE, m_effect->GetState(buffer, 43));
    EXPECT_EQ(FALSE, m_effect->GetState(buffer, 45));
}

TEST_F(EffectObject, AStateOfTheWrongSizeIsRefusedAndChangesNothing)
{
    char buffer[45] = {};
    for (int size : {43, 45, 0}) {
        EXPECT_EQ(FALSE, m_effect->SetState(buffer, size)) << size;
        // The zeroed buffer would set the decay and mixes to 0, so any partial copy would show
        // against the defaults.
        EXPECT_TRUE(SameState(State(), DefaultEffectState())) << size;
    }
}

// One way to damage a valid record. The lambdas capture nothing, so they convert to plain function
// pointers and the table needs no other storage.
struct BadState
{
    const char* what;
    void (*spoil)(CEffectState&);
};

const BadState kBadStates[] = {
    {"decay 0", [](CEffectState& s) { s.reverbDecay = 0; }},
    {"decay -1", [](CEffectState& s) { s.reverbDecay = -1; }},
    {"decay NaN", [](CEffectState& s) { s.reverbDecay = std::numeric_limits<double>::quiet_NaN(); }},
    {"decay 0.1", [](CEffectState& s) { s.reverbDecay = 0.1; }},
    {"decay 5e6", [](CEffectState& s) { s.reverbDecay = 5e6; }},
    {"reverb mix 1.5", [](CEffectState& s) { s.reverbWetMix = 1.5; }},
    {"reverb mix -0.1", [](CEffectState& s) { s.reverbWetMix = -0.1; }},
    {"chorus mix 2", [](CEffectState& s) { s.chorusWetMix = 2; }},
    {"chorus mix NaN", [](CEffectState& s) { s.chorusWetMix = std::numeric_limits<double>::quiet_NaN(); }},
    {"rate NaN", [](CEffectState& s) { s.chorusModulationRate = std::numeric_limits<double>::quiet_NaN(); }},
    {"depth -3", [](CEffectState& s) { s.chorusModulationDepth = -3; }},
};

// Restoring must be all or nothing: values are checked before any reaches the record or the
// engine.
TEST_F(EffectObject, ARestoredStateWithBadValuesIsRefusedAndChangesNothing)
{
    const double engineDecay = m_effect->GetReverb().GetDecay();
    for (const BadState& bad : kBadStates) {
        CEffectState state = DefaultEffectState();
        // A valid decay that differs from the default, so when another field is the bad one, an
        // engine updated too early would be noticed.
        state.reverbDecay = 2.0;
        bad.spoil(state);
        EXPECT_EQ(FALSE, m_effect->SetState(&state, 44)) << bad.what;
        EXPECT_TRUE(SameState(State(), DefaultEffectState())) << bad.what;
        EXPECT_EQ(engineDecay, m_effect->GetReverb().GetDecay()) << bad.what;
    }
}

// Each setter applies the same limits as a restore. After the refusals, the accepted calls show
// that the mix range includes both of its ends, 0 and 1.
TEST_F(EffectObject, PutsRefuseBadValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(E_INVALIDARG, m_effect->put_ReverbDecay(0));
    EXPECT_EQ(E_INVALIDARG, m_effect->put_ReverbDecay(-2));
    EXPECT_EQ(E_INVALIDARG, m_effect->put_ReverbDecay(nan));
    EXPECT_EQ(E_INVALIDARG, m_effect->put_ReverbWetMix(1.01));
    EXPECT_EQ(E_INVALIDARG, m_effect->put_ReverbWetMix(-0.5));
    EXPECT_EQ(E_INVALIDARG, m_effect->put_ChorusWetMix(nan));
    EXPECT_EQ(E_INVALIDARG, m_effect->put_ChorusWetMix(3));
    EXPECT_EQ(E_INVALIDARG, m_effect->put_ChorusModulationRate(nan));
    EXPECT_EQ(E_INVALIDARG, m_effect->put_ChorusModulationDepth(-1));
    EXPECT_TRUE(SameState(State(), DefaultEffectState()));
    EXPECT_EQ(S_OK, m_effect->put_ReverbDecay(2.5));
    EXPECT_EQ(S_OK, m_effect->put_ReverbWetMix(1.0));
    EXPECT_EQ(S_OK, m_effect->put_ChorusWetMix(0));
    double value = 0;
    EXPECT_EQ(S_OK, m_effect->get_ReverbDecay(&value));
    EXPECT_EQ(2.5, value);
    EXPECT_EQ(E_POINTER, m_effect->get_ReverbDecay(nullptr));
    EXPECT_EQ(E_POINTER, m_effect->get_ReverbOrChorus(nullptr));
}

// Decays the combs cannot take are refused whatever hands them over, and
// the reverb stays stable at both ends of what it takes: an impulse dies
// away on both arithmetic paths.
TEST(EffectDecay, OnlyDecaysTheCombsTakeAreKeptAndTheReverbDiesAwayAtBothEnds)
{
    for (int bFloat : {0, 1}) {
        SCOPED_TRACE(bFloat ? "float" : "fixed");
        CReverbChorusEffect* effect = CReverbChorusEffect::Create(bFloat);
        ASSERT_NE(nullptr, effect);
        effect->AddRef();
        ASSERT_EQ(S_OK, effect->put_ReverbWetMix(1.0));
        // Read from the engine instead of being assumed, so the check below is purely that a
        // refused put leaves it alone.
        const double engineDecay = effect->GetReverb().GetDecay();
        // Below 0.25 s the combs would ring ever louder; past about 3e6 s
        // they could not be built at all.
        for (double refused : {0.1, 0.18, 0.2499, 100.5, 5e6}) {
            // By the feedback rule 1 - 0.366 / decay, 0.18 s gives about -1.03 and 0.1 s gives
            // -2.66, both beyond the stable limit of -1. 0.2499 sits just under the shortest decay
            // taken.
            EXPECT_EQ(E_INVALIDARG, effect->put_ReverbDecay(refused)) << refused;
            double kept = 0;
            effect->get_ReverbDecay(&kept);
            EXPECT_EQ(1.0, kept) << refused;
            EXPECT_EQ(engineDecay, effect->GetReverb().GetDecay()) << refused;
        }
        const WAVEFORMATEX format = MonoFormat(44100);
        for (double decay : {CReverbEngine::ShortestDecay, CReverbEngine::LongestDecay}) {
            ASSERT_EQ(S_OK, effect->put_ReverbDecay(decay)) << decay;
            // Format and streaming are set up again for each decay, so the second impulse does not
            // start on the ring of the first.
            ASSERT_TRUE(effect->SetInputFormat(&format));
            ASSERT_TRUE(effect->BeginStreaming());
            // An impulse, then silence: the reverb takes it and gives back a
            // tail that stays in range; at the shortest decay it has died
            // away within two seconds.
            std::vector<short> block(4410, 0);
            block[0] = 16384;
            short loudestLast = 0;
            // Each block is 0.1 s at 44100 Hz, so twenty make two seconds and the last covers 1.9
            // s to 2.0 s.
            for (int i = 0; i < 20; ++i) {
                ASSERT_TRUE(effect->ProcessInPlace(block.data(), 4410)) << decay << " block " << i;
                for (short sample : block) {
                    if (i == 19)
                        loudestLast = std::max<short>(loudestLast, static_cast<short>(std::abs(sample)));
                }
                // Processing is in place, so the block now holds output; without clearing, the
                // reverb would be fed its own sound and never see silence.
                std::fill(block.begin(), block.end(), 0);
            }
            if (decay == CReverbEngine::ShortestDecay)
                EXPECT_LT(loudestLast, 4) << decay;
        }
        effect->Release();
    }
}

// A saved record must carry everything that shapes the sound. A second effect on the same float
// path is restored from it and compared first by gains and decay, then sample by sample.
TEST_F(EffectObject, ARestoredStateSoundsAsTheSameValuesPut)
{
    // One gain law for both paths: the put and the restore give the reverb
    // the same gains, so the same block comes out the same.
    ASSERT_EQ(S_OK, m_effect->put_ReverbDecay(1.5));
    ASSERT_EQ(S_OK, m_effect->put_ReverbWetMix(0.4));
    const CEffectState saved = State();
    const double wet = m_effect->GetReverb().GetWetGain(), dry = m_effect->GetReverb().GetDryGain();
    // The gains are square roots of the mix and its complement, about 0.632 and 0.775, so their
    // squares add up to 1.
    EXPECT_DOUBLE_EQ(std::sqrt(0.4), wet);
    EXPECT_DOUBLE_EQ(std::sqrt(0.6), dry);

    CReverbChorusEffect* restored = CReverbChorusEffect::Create(1);
    restored->AddRef();
    ASSERT_EQ(TRUE, restored->SetState(&saved, 44));
    EXPECT_EQ(wet, restored->GetReverb().GetWetGain());
    EXPECT_EQ(dry, restored->GetReverb().GetDryGain());
    EXPECT_EQ(1.5, restored->GetReverb().GetDecay());

    WAVEFORMATEX format = MonoFormat(44100);
    // The step 7919 shares no factor with 20000, so the 8192 values are all different and run
    // between -10000 and 9999. The subtraction is unsigned and wraps; the cast to short brings
    // back the negative values.
    std::vector<short> a(8192), b;
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<short>(((i * 7919) % 20000) - 10000);
    b = a;
    for (CReverbChorusEffect* effect : {m_effect, restored}) {
        ASSERT_TRUE(effect->SetInputFormat(&format));
        ASSERT_TRUE(effect->BeginStreaming());
    }
    ASSERT_TRUE(m_effect->ProcessInPlace(a.data(), 8192));
    ASSERT_TRUE(restored->ProcessInPlace(b.data(), 8192));
    EXPECT_EQ(a, b);
    restored->Release();
}

// The mode stored in a record decides which engine it is applied to. The values for the other mode
// are still part of the record but must not reach their engine.
TEST_F(EffectObject, RestoringOneModeLeavesTheOtherEngineAsItWas)
{
    ASSERT_EQ(S_OK, m_effect->put_ReverbDecay(3.0));
    CEffectState chorusState = DefaultEffectState();
    chorusState.reverbOrChorus = 1;
    chorusState.reverbDecay = 0.5;
    chorusState.chorusModulationDepth = 2.0;
    ASSERT_EQ(TRUE, m_effect->SetState(&chorusState, 44));
    // The put value survives, not the 0.5 carried by the chorus record.
    EXPECT_EQ(3.0, m_effect->GetReverb().GetDecay());
    // 2 ms at 44100 Hz is 88.2 samples, truncated.
    EXPECT_EQ(88, m_effect->GetChorus().GetDepthSamples());

    CEffectState reverbState = DefaultEffectState();
    reverbState.reverbDecay = 0.75;
    reverbState.chorusModulationDepth = 9.0;
    ASSERT_EQ(TRUE, m_effect->SetState(&reverbState, 44));
    EXPECT_EQ(0.75, m_effect->GetReverb().GetDecay());
    // Still 88: the 9 ms in the reverb record would have made it 396.
    EXPECT_EQ(88, m_effect->GetChorus().GetDepthSamples());
}

// Here the values are valid and the failure comes later, from the engine's rebuild, so the record
// and the engine must both fall back to what they held before.
TEST_F(EffectObject, AStateWhoseDecayTheReverbCannotBuildIsRefusedWhole)
{
    ASSERT_EQ(S_OK, m_effect->put_ReverbDecay(1.5));
    const CEffectState before = State();
    // At 192 kHz the longest comb's delay is beyond its memory: no decay
    // can be built.
    WAVEFORMATEX format = MonoFormat(192000);
    // The result is deliberately not asserted. The reverb keeps a new rate even when the rebuild
    // for it fails, and that is the condition this test needs.
    m_effect->SetInputFormat(&format);
    CEffectState restored = before;
    restored.reverbDecay = 0.75;
    // Changed as well, so a restore that stored the mix before the decay failed would be caught by
    // the record comparison.
    restored.reverbWetMix = 0.2;
    EXPECT_EQ(FALSE, m_effect->SetState(&restored, 44));
    EXPECT_TRUE(SameState(before, State()));
    EXPECT_EQ(1.5, m_effect->GetReverb().GetDecay());
    double decay = 0;
    ASSERT_EQ(S_OK, m_effect->get_ReverbDecay(&decay));
    // Getter and engine must agree, otherwise a host would show a decay that is not the one in
    // use.
    EXPECT_EQ(m_effect->GetReverb().GetDecay(), decay);
}

TEST_F(EffectObject, AfterSwitchingToChorusTheChorusRunsWithItsOwnDefaults)
{
    ASSERT_EQ(S_OK, m_effect->put_ReverbOrChorus(1));
    // An untouched engine serves as the reference, so this test follows the chorus defaults if
    // they change.
    const CChorusEngine fresh;
    EXPECT_EQ(fresh.GetWet(), m_effect->GetChorus().GetWet());
    EXPECT_EQ(fresh.GetDry(), m_effect->GetChorus().GetDry());
    EXPECT_EQ(fresh.GetDepthSamples(), m_effect->GetChorus().GetDepthSamples());
    // The state record's chorus mix (0.5) would give a dry gain of sqrt 0.5.
    EXPECT_EQ(65536, m_effect->GetChorus().GetDry());
}

TEST_F(EffectObject, TakesMonoAtAnyRateAndRefusesStereo)
{
    // The list includes rates other than the 44100 the engines start with.
    for (DWORD rate : {8000u, 11025u, 44100u, 96000u}) {
        WAVEFORMATEX mono = MonoFormat(rate);
        EXPECT_TRUE(m_effect->IsInputFormatSupported(&mono)) << rate;
    }
    WAVEFORMATEX stereo = MonoFormat(44100, 2);
    EXPECT_FALSE(m_effect->IsInputFormatSupported(&stereo));
}

// A pass position should matter only to the chorus, whose LFO phase depends on where the pass
// starts.
TEST_F(EffectObject, BeginPassMovesTheChorusLfoOnlyInChorusMode)
{
    // 6000 samples outlast the chorus's default delay of 2425, so the modulated signal is heard
    // within the block; in a shorter one the start position could not show.
    std::vector<short> in(6000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<short>(8000 * std::sin(i * 0.07));
    // The position is given before streaming begins, and each run starts from a fresh copy of the
    // input because processing overwrites it.
    auto run = [&](long start) {
        std::vector<short> out = in;
        EXPECT_TRUE(m_effect->BeginPass(0, start, 6000));
        EXPECT_TRUE(m_effect->BeginStreaming());
        EXPECT_TRUE(m_effect->ProcessInPlace(out.data(), 6000));
        return out;
    };
    // Reverb mode: the pass position changes nothing.
    EXPECT_EQ(run(0), run(30000));
    ASSERT_EQ(S_OK, m_effect->put_ReverbOrChorus(1));
    const std::vector<short> first = run(30000);
    EXPECT_EQ(first, run(30000));
    // At the default 0.5 Hz a cycle is 88200 samples, so 30000 lies in its second quarter, well
    // away from the phase at 0.
    EXPECT_NE(first, run(0));
}

}
