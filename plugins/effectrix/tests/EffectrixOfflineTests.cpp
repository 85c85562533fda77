// Effectrix applied offline by the audio engine: the module registered in
// the test prefix, its filter found through the filter mapper and run over a
// clip's stretch by the engine's private filter graph (its source, the
// filter, its renderer). The clip then holds, from the stretch on, exactly
// what the reverb engine gives when run directly on the same samples in the
// same blocks, tail included.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/tests/ClipTestSupport.h"
#include "audio/engine/tracks/AudTrack.h"
#include "plugins/effectrix/Effect/EffectState.h"
#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/Effect/ReverbChorusEffect.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "plugins/effectrix/tests/EffectrixTestSupport.h"

namespace {

// The engine's source pushes buffers of 32768 bytes: 16384 mono samples,
// and the filter drains the tail into buffers of that size.
const int kEngineBlock = 16384;

class EffectrixOffline : public ClipTest
{
protected:
    // The apartment the engine itself opens with.
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        m_registration.reset(new CEffectrixRegistration);
        ASSERT_EQ(S_OK, m_registration->GetResult());
    }
    void TearDown() override
    {
        delete m_track;
        m_registration.reset();
        CoUninitialize();
    }

    // The registered filter, made from the class the mapper lists.
    IBaseFilter* ListedFilter()
    {
        EXPECT_TRUE(MapperEntry(CLSID_ReverbChorusFilter).found);
        IBaseFilter* filter = nullptr;
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_ReverbChorusFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         reinterpret_cast<void**>(&filter)));
        return filter;
    }

    std::unique_ptr<CEffectrixRegistration> m_registration;
    CAudTrack* m_track = nullptr;
};

TEST_F(EffectrixOffline, TheEngineAppliesTheRegisteredReverbAsTheReverbRunDirectly)
{
    const double decay = 2.0;
    const double mix = 0.4;
    const long from = 30000;
    const long to = 100000;
    const std::vector<int16_t> original = BurstSignal(150000, 99);
    CAudEvent* clip = NewClip();
    ASSERT_TRUE(AppendFile(clip, "effectrix-offline.wav", original));
    CDict<int, CAudTrack*> tracks;
    m_track = new CAudTrack;
    ASSERT_EQ(1, m_track->Add(0, clip));
    ASSERT_TRUE(tracks.Add(1, m_track));

    IBaseFilter* filter = ListedFilter();
    ASSERT_NE(nullptr, filter);
    IPlugInParams* params = nullptr;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params)));
    EXPECT_EQ(S_OK, params->put_ReverbDecay(decay));
    EXPECT_EQ(S_OK, params->put_ReverbWetMix(mix));
    params->Release();
    {
        CAudAMFilter run(filter);
        AudClearHR();
        ASSERT_EQ(1, run.Apply(&tracks, nullptr, from, to, AMFilterReplaceClips)) << std::hex << theAudHR;
    }
    // The run gave back every reference it took on the filter.
    EXPECT_EQ(0u, filter->Release());

    // The same samples through the engine on the path the module reads
    // from its settings (QFX.INI beside it, none here: the same as beside
    // this program), with the effect's gains of the mix.
    ReverbPtr engine(CReverbEngine::Create());
    ASSERT_NE(nullptr, engine);
    WAVEFORMATEX format = MonoFormat(44100);
    ASSERT_EQ(1, engine->SetSampleRate(&format));
    ASSERT_EQ(S_OK, engine->SetDecay(decay));
    engine->SetWetGain(WetGainOfMix(mix));
    engine->SetDryGain(DryGainOfMix(mix));
    engine->Reset();
    std::vector<short> stretch(original.begin() + from, original.begin() + to);
    const std::vector<short> direct = RenderReverb(*engine, stretch, kEngineBlock, 60 * 44100);
    ASSERT_GT(direct.size(), stretch.size()) << "the reverb left no tail";

    // The engine's renderer sums the clip's audio that followed the stretch
    // into the tail (wrapping as the mixer's sums do), since the output takes
    // its place. Tolerance 0: the module runs the same engine code on the
    // same samples in the same blocks, and its output is whole 16-bit
    // samples.
    const long length = static_cast<long>(direct.size());
    const long end = static_cast<long>(original.size());
    std::vector<int16_t> expected(original.begin(), original.begin() + from);
    for (long k = 0; k < length; ++k) {
        const long at = from + k;
        const int16_t following = at >= to && at < end ? original[at] : 0;
        expected.push_back(static_cast<int16_t>(static_cast<uint16_t>(direct[k]) + static_cast<uint16_t>(following)));
    }
    if (from + length < end)
        expected.insert(expected.end(), original.begin() + from + length, original.end());
    const std::vector<int16_t> result = Samples(clip);
    ASSERT_EQ(expected.size(), result.size());
    for (size_t i = 0; i < result.size(); ++i)
        ASSERT_EQ(expected[i], result[i]) << "sample " << i << " (stretch from " << from << ")";
    // The wet part is there: the stretch is not its dry input.
    EXPECT_NE(std::vector<int16_t>(stretch.begin(), stretch.end()),
              std::vector<int16_t>(result.begin() + from, result.begin() + to));
}

}  // namespace
