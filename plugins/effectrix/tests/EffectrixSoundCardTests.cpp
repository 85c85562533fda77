// Effectrix as a real-time insert of the sound-card driver: the module
// registered in the test prefix, the driver lists it, a track's insert holds
// it, and the song plays through the system's wave output into the
// prefix's capture file. What lands there is the engine's offline mix of
// the song with that track's clip replaced by the reverb engine's output on
// the same samples, run directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/mmdriver/tests/CaptureFixture.h"
#include "plugins/effectrix/Effect/EffectState.h"
#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/Effect/ReverbChorusEffect.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "plugins/effectrix/tests/EffectReverbRun.h"
#include "plugins/effectrix/tests/EffectrixTestSupport.h"

class EffectrixSoundCard : public MMPlaybackCapture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        // Registered before the driver opens: it lists the plug-ins then.
        m_registration.reset(new CEffectrixRegistration);
        ASSERT_EQ(S_OK, m_registration->GetResult());
        MMPlaybackCapture::SetUp();
    }
    void TearDown() override
    {
        CAudTransport::SetFxInserts(nullptr);
        if (m_insert)
            m_insert->Release();
        for (CAudTrack* track : m_processedTracks)
            delete track;
        MMPlaybackCapture::TearDown();
        m_registration.reset();
        CoUninitialize();
    }

    // Track key's insert holds the listed Effectrix filter; its parameters.
    IPlugInParams* InsertEffectrix(int key)
    {
        IFxFactory* factory = nullptr;
        EXPECT_EQ(1, AudGetFxFactory(&factory));
        if (!factory)
            return nullptr;
        FxPlugInInfo info = {};
        bool listed = false;
        for (int i = 0; i < factory->GetCount() && !listed; ++i)
            listed = factory->GetInfo(i, &info) && IsEqualCLSID(info.clsid, CLSID_ReverbChorusFilter);
        EXPECT_TRUE(listed) << "the driver does not list the registered module";
        EXPECT_STREQ("QFX Audio Effects Pack", info.szName);
        EXPECT_EQ(1, info.bInsert);
        if (!listed || factory->CreateInsert(&m_insert) != 1)
            return nullptr;
        EXPECT_EQ(1, m_insert->GetChain()->Insert(0, &info));
        IUnknown* object = nullptr;
        EXPECT_EQ(1, m_insert->GetChain()->GetPlugInObject(0, &object));
        IPlugInParams* params = nullptr;
        if (object)
            object->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params));
        EXPECT_TRUE(m_inserts.Add(key, m_insert));
        CAudTransport::SetFxInserts(&m_inserts);
        return params;
    }

    // A track of the comparison song, apart from the tracks played.
    void AddProcessedTrack(int key, long time, CAudEvent* clip)
    {
        CAudTrack* track = new CAudTrack;
        m_processedTracks.push_back(track);
        EXPECT_EQ(1, track->SetOutputChannel(0));
        EXPECT_EQ(1, track->Add(time, clip));
        EXPECT_TRUE(m_processed.Add(key, track));
    }

    std::unique_ptr<CEffectrixRegistration> m_registration;
    IFxInsert* m_insert = nullptr;
    CAudFxInsertDict m_inserts;
    CAudTrackDict m_processed;
    std::vector<CAudTrack*> m_processedTracks;
};

TEST_F(EffectrixSoundCard, TheReverbInATrackInsertPlaysAsTheReverbRunDirectly)
{
    const double decay = 1.5;
    const double mix = 0.3;
    const std::vector<int16_t> wet = BurstSignal(3 * kRate, 5);
    const std::vector<int16_t> dry = Tone(3 * kRate, 770, 4000, 0);
    Track(1)->Add(0, Clip("effectrix-wet.wav", wet));
    Track(2)->Add(kRate / 4, Clip("effectrix-dry.wav", dry));
    IPlugInParams* params = InsertEffectrix(1);
    ASSERT_NE(nullptr, params);
    EXPECT_EQ(S_OK, params->put_ReverbDecay(decay));
    EXPECT_EQ(S_OK, params->put_ReverbWetMix(mix));
    params->Release();

    CAudTransport::SetTracks(&tracks);
    TimeLog log;
    CAudTransport::SetTimeAdvise(&log, 0);
    ASSERT_EQ(1, CAudTransport::SetPosition(0));
    ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
    ASSERT_EQ(1, CAudTransport::Start()) << std::hex << theAudHR;
    PlayUntil(2 * kRate);
    ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;

    // Track 1's clip through the reverb engine run directly.
    const std::vector<int16_t> processed = ReverbOfEffect(wet, decay, mix);
    ASSERT_EQ(wet.size(), processed.size());
    AddProcessedTrack(1, 0, Clip("effectrix-processed.wav", processed));
    AddProcessedTrack(2, kRate / 4, Clip("effectrix-dry2.wav", dry));

    // Tolerance 0: the insert runs the same engine code on the same samples,
    // and the mixer mixes whole 16-bit samples the same way on both sides.
    const size_t inserted = ExpectCaptureHolds(OfflineMix(2 * kRate, &m_processed));
    std::printf("frames of silence Wine wrote in between: %u\n", static_cast<unsigned>(inserted));
    // The comparison is not the dry song's.
    EXPECT_NE(OfflineMix(2 * kRate), OfflineMix(2 * kRate, &m_processed));
}
