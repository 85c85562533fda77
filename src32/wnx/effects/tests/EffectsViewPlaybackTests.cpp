// The effects view's insert heard: the effect module registered in the test
// prefix, the sound-card driver open, a song of two audio tracks made of
// wave files written here. The effect is dragged from the view's right tree
// onto the first track; the song's audio side (its audio tracks and the
// track inserts the view filled) plays through the system's wave output
// into the prefix's capture file. What lands there is the engine's offline
// mix of the song with that track's clip replaced by the reverb engine's
// output on the same samples, run directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/mmdriver/tests/CaptureFixture.h"
#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/tests/EffectReverbRun.h"
#include "plugins/effectrix/tests/EffectrixTestSupport.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/effects/fxview/EffectsView.h"
#include "src32/wnx/effects/tests/EffectsViewDriverSandbox.h"
#include "src32/wnx/effects/tests/EffectsViewTreeSupport.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

class EffectsViewPlayback : public EffectsViewDriverSandbox
{
protected:
    EffectsViewPlayback() : EffectsViewDriverSandbox("effects_view_playback") {}
    void SetUp() override
    {
        EffectsViewDriverSandbox::SetUp();
        if (HasFatalFailure())
            return;
        std::memcpy(m_savedDataDir, theAudCfg.m_szDataDir, sizeof m_savedDataDir);
        lstrcpynA(theAudCfg.m_szDataDir, m_folder.Path().c_str(), CAudConfig::FolderSize);
        m_dataDirSet = true;
        m_frame.reset(new CEditTestFrame);
        g_bPlaying = 0;
    }
    void TearDown() override
    {
        CAudTransport::SetTimeAdvise(nullptr, 0);
        CAudTransport::SetFxInserts(nullptr);
        CAudTransport::SetFxLoops(nullptr);
        CAudTransport::SetTracks(nullptr);
        if (CEffectsView* view = GetEffectsView())
            TreeDragCancel(view->GetHwnd());
        // The song and its clips go before the comparison's and the files.
        m_frame.reset();
        for (CAudTrack* track : m_comparisonTracks)
            delete track;
        for (CAudEvent* clip : m_clips)
            CAudEvent::Destroy(clip);
        if (m_dataDirSet)
            std::memcpy(theAudCfg.m_szDataDir, m_savedDataDir, sizeof m_savedDataDir);
        EffectsViewDriverSandbox::TearDown();
    }

    // A clip over a new wave file of samples in the test's folder.
    CAudEvent* WaveClip(const std::string& name, const std::vector<int16_t>& samples)
    {
        const std::string path = m_folder / name;
        EXPECT_TRUE(PictureTestWriteWave(path, samples, kRate));
        CAudEvent* clip = CAudEvent::Create();
        CRegion region;
        EXPECT_EQ(1, region.Init(path.c_str())) << "reading " << path << ": " << std::hex << theAudHR;
        EXPECT_TRUE(CAudEventImp::AllocImp(clip->GetImpRef()));
        EXPECT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
        return clip;
    }

    // A song track on the first audio output with one clip of samples at
    // sample start.
    CTrack* AudioTrack(int number, const char* name, long start, const std::vector<int16_t>& samples)
    {
        CTrack* track = CTrack::Create(m_frame->m_song, number);
        track->SetName(name);
        track->SetPort(-1);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        CEvent event(WaveClip(name + std::string(".wav"), samples));
        event.SetStartSample(m_frame->m_song, start);
        EXPECT_TRUE(stream->Append(event));
        return track;
    }

    // A track of the comparison song, apart from the song played.
    void ComparisonTrack(int key, long start, CAudEvent* clip)
    {
        CAudTrack* track = new CAudTrack;
        m_comparisonTracks.push_back(track);
        m_clips.push_back(clip);
        EXPECT_EQ(1, track->SetOutputChannel(0));
        EXPECT_EQ(1, track->Add(start, clip));
        EXPECT_TRUE(m_comparison.Add(key, track));
    }

    // Plays the song's audio side from the start, as the transport hands
    // it to the audio engine, until the driver reports until.
    void PlaySongAudio(long until)
    {
        CSeqAudBridge* bridge = m_frame->m_song->GetSeqAudBridge();
        ASSERT_NE(nullptr, bridge);
        CAudTransport::SetTracks(bridge->GetAudTracks());
        CAudTransport::SetFxInserts(bridge->GetFxInserts());
        CAudTransport::SetFxLoops(bridge->GetFxLoops());
        CAudTransport::SetTimeAdvise(&m_log, 0);
        ASSERT_EQ(1, CAudTransport::SetPosition(0));
        ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
        ASSERT_EQ(1, CAudTransport::Start()) << std::hex << theAudHR;
        PlayUntil(until);
        ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;
    }

    // The engine's offline mix of the first count frames of song.
    static std::vector<uint32_t> OfflineMixOf(long count, CAudTrackDict* song)
    {
        std::vector<uint32_t> out(static_cast<size_t>(count));
        CAudMixer mixer(2, 16, 1, static_cast<int>(2 * kRate), 1);
        for (long at = 0; at < count; at += kRate)
        {
            const long n = count - at < kRate ? count - at : kRate;
            EXPECT_EQ(S_OK, mixer.Flatten(0, song, at, n));
            // 1: no clip sounds there, silence.
            EXPECT_GE(mixer.Mix(out.data() + at, 0, 0, static_cast<int>(n)), 0);
        }
        return out;
    }

    CMMTestFolder m_folder{"effects_view_playback_clips"};
    char m_savedDataDir[CAudConfig::FolderSize] = "";
    std::unique_ptr<CEditTestFrame> m_frame;
    TimeLog m_log;
    CAudTrackDict m_comparison;
    std::vector<CAudTrack*> m_comparisonTracks;
    std::vector<CAudEvent*> m_clips;
    bool m_dataDirSet = false;
};

TEST_F(EffectsViewPlayback, TheEffectDraggedOntoATrackPlaysAsTheReverbRunDirectly)
{
    const double decay = 1.5;
    const double mix = 0.3;
    const std::vector<int16_t> wet = BurstSignal(3 * kRate, 5);
    const std::vector<int16_t> dry = Tone(3 * kRate, 770, 4000, 0);
    CTrack* effected = AudioTrack(0, "Burst", 0, wet);
    AudioTrack(1, "Tone", kRate / 4, dry);
    ASSERT_NE(nullptr, m_frame->m_song->GetSeqAudBridge()->GetAudTrack(0));
    ASSERT_NE(nullptr, m_frame->m_song->GetSeqAudBridge()->GetAudTrack(1));

    // The effect goes onto the first track by the view's drag.
    ASSERT_NE(nullptr, OpenEffectsView());
    CEffectsView* view = GetEffectsView();
    ASSERT_NE(nullptr, view);
    const HWND left = view->LeftTree(), right = view->RightTree();
    const std::vector<HTREEITEM> tops = fxviewtest::Children(left, nullptr);
    ASSERT_EQ(2u, tops.size());
    const std::vector<HTREEITEM> tracks = fxviewtest::Children(left, tops[1]);
    ASSERT_EQ((std::vector<std::string>{"1 : Burst", "2 : Tone"}), fxviewtest::Texts(left, tops[1]));
    HTREEITEM effect = nullptr;
    for (HTREEITEM item : fxviewtest::Children(right, TreeView_GetRoot(right)))
        if (fxviewtest::ItemText(right, item) == "QFX Audio Effects Pack")
            effect = item;
    ASSERT_NE(nullptr, effect) << "the driver does not list the registered module";
    ASSERT_TRUE(fxviewtest::DragItem(right, effect, left, tracks[0]));

    IFxChain* chain = nullptr;
    ASSERT_EQ(1, effected->GetFxInsert(nullptr, &chain, 0));
    ASSERT_EQ(1, chain->GetCount());
    IUnknown* object = nullptr;
    ASSERT_EQ(1, chain->GetPlugInObject(0, &object));
    IPlugInParams* params = nullptr;
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params)));
    EXPECT_EQ(S_OK, params->put_ReverbDecay(decay));
    EXPECT_EQ(S_OK, params->put_ReverbWetMix(mix));
    params->Release();

    PlaySongAudio(2 * kRate);

    // The first track's samples through the reverb engine run directly.
    const std::vector<int16_t> processed = ReverbOfEffect(wet, decay, mix);
    ASSERT_EQ(wet.size(), processed.size());
    ComparisonTrack(0, 0, WaveClip("burst-processed.wav", processed));
    ComparisonTrack(1, kRate / 4, WaveClip("tone-again.wav", dry));

    // Tolerance 0: the insert runs the same engine code on the same 16-bit
    // samples, and the mixer mixes whole 16-bit samples the same way on both
    // sides, so nothing may differ by even one step. Only runs of silence
    // that Wine's own mixing writes between blocks are passed over.
    const std::vector<uint32_t> expected = OfflineMixOf(2 * kRate, &m_comparison);
    const size_t inserted = ExpectCaptureHolds(expected);
    std::printf("frames of silence Wine wrote in between: %u\n", static_cast<unsigned>(inserted));
    // The comparison is not the dry song's: the insert was heard.
    EXPECT_NE(OfflineMixOf(2 * kRate, m_frame->m_song->GetSeqAudBridge()->GetAudTracks()), expected);
}
