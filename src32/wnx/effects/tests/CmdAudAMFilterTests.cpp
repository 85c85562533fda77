// The offline plug-in command with the registered effect module's filter:
// the selected range of a clip becomes exactly what the audio engine gives
// when it runs a filter of the same settings over the same samples, undo
// brings the clip back sample for sample and redo applies it again; from
// the menu entry, the filter's pages come first and Cancel changes nothing.
#include <gtest/gtest.h>

#include <strmif.h>

#include <cstring>
#include <tuple>

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"
#include "src32/wnx/effects/command/CmdAudAMFilter.h"
#include "src32/wnx/effects/command/PlugInCommand.h"
#include "src32/wnx/effects/command/PlugInStereoRun.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/tests/DialogScript.h"

namespace {

// Bursts of a tone over quiet noise: the reverb's tail shows in the gaps.
Samples Bursts(long count)
{
    Samples samples(static_cast<size_t>(count));
    uint32_t seed = 7;
    for (long i = 0; i < count; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<int32_t>(seed) / 2147483648.0 * 300;
        const double burst = (i / 11025) % 2 ? 0 : 12000 * std::sin(i * 0.05);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(burst + noise);
    }
    return samples;
}

class CmdAudAMFilterTest : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        m_registration.reset(new CEffectrixRegistration);
        ASSERT_EQ(S_OK, m_registration->GetResult());
        AudioCommandTest::SetUp();
    }
    void TearDown() override
    {
        AudioCommandTest::TearDown();
        m_registration.reset();
        ::CoUninitialize();
    }

    IUnknown* NewFilter()
    {
        IUnknown* filter = nullptr;
        EXPECT_EQ(S_OK, ::CoCreateInstance(kAcceptedPlugInClsid, nullptr, CLSCTX_INPROC_SERVER, kPlugInFilterIid,
                                           reinterpret_cast<void**>(&filter)));
        return filter;
    }

    // The samples a fresh filter gives over [from, thru) of a clip of
    // samples at 0, run by the engine directly.
    Samples Direct(const Samples& samples, long from, long thru)
    {
        IUnknown* filter = NewFilter();
        CAudEvent* clip = MakeClip(samples);
        CAudTrack* track = new CAudTrack;
        EXPECT_EQ(1, track->Add(0, clip));
        CDict<int, CAudTrack*> sources;
        sources.Add(0, track);
        {
            CAudAMFilter run(static_cast<IBaseFilter*>(static_cast<void*>(filter)));
            EXPECT_EQ(1, run.Apply(&sources, nullptr, from, thru, AMFilterReplaceClips));
        }
        const Samples result = ClipSamples(track->GetAt(0));
        delete track;
        filter->Release();
        return result;
    }

    // The two output channels of a fresh filter over the samples of each
    // track, run by the engine directly: in stereo-tracks mode one pair per
    // source, in submix mode one pair for the mix. Each source has the
    // volume, pan and velocity offset of its song track.
    std::vector<std::pair<long, Samples>> DirectStereo(const std::vector<int>& tracks, long from, long thru,
                                                       EAMFilterMixMode mode)
    {
        IUnknown* filter = NewFilter();
        CDict<int, CAudTrack*> sources, outputs;
        for (int number : tracks)
        {
            CTrack* songTrack = nullptr;
            EXPECT_TRUE(frame.m_song->GetTracks()->Lookup(number, &songTrack));
            CAudTrack* track = new CAudTrack;
            if (songTrack->GetVolume() != -1)
                track->SetVolume(songTrack->GetVolume());
            track->SetPan(songTrack->GetPan());
            track->SetVelPlus(songTrack->GetVelPlus());
            // Tracks without an output are not mixed.
            track->SetOutputChannel(CTheOutPorts::GetAudioOutChan(songTrack->GetPort()));
            for (const auto& [start, samples] : TrackAudio(number))
                EXPECT_EQ(1, track->Add(start, MakeClip(samples)));
            sources.Add(number, track);
        }
        const int pairs = mode == AMFilterMixToStereo ? 1 : static_cast<int>(tracks.size());
        for (int i = 0; i < 2 * pairs; ++i)
            outputs.Add(i, new CAudTrack);
        {
            CAudAMFilter run(static_cast<IBaseFilter*>(static_cast<void*>(filter)));
            AudClearHR();
            EXPECT_EQ(1, run.Apply(&sources, &outputs, from, thru, mode)) << "engine error " << std::hex << theAudHR;
        }
        std::vector<std::pair<long, Samples>> result;
        for (int i = 0; i < outputs.GetCount(); ++i)
        {
            CAudTrack* track = outputs.GetAt(i);
            long start = -1;
            CAudEvent* clip = nullptr;
            EXPECT_EQ(1, track->GetLength());
            if (track->GetLength() == 1 && track->GetAt(0, &start, &clip))
                result.emplace_back(start, ClipSamples(clip));
            track->DestroyAndRemoveAll();
            delete track;
        }
        for (int i = 0; i < sources.GetCount(); ++i)
        {
            sources.GetAt(i)->DestroyAndRemoveAll();
            delete sources.GetAt(i);
        }
        filter->Release();
        return result;
    }

    CTrack* Track(int number)
    {
        CTrack* track = nullptr;
        return frame.m_song->GetTracks()->Lookup(number, &track) ? track : nullptr;
    }

    // Runs the command over the selection in a stereo form; the command goes
    // to the undo history.
    bool RunStereo(int mode, int returnTrack, bool keep, std::vector<int>* made = nullptr)
    {
        IUnknown* filter = NewFilter();
        CCmdAudAMFilter* command = new CCmdAudAMFilter(filter, kAcceptedPlugInClsid, 600);
        command->SetMixing(mode, returnTrack, keep);
        const bool ok = command->Execute(sel);
        if (made)
            *made = command->GetNewTrackNumbers();
        if (ok)
            EXPECT_TRUE(AddUndoAction(command));
        else
            delete command;
        filter->Release();
        return ok;
    }

    // Track 1 holds the clip; the selection covers it from tick 480 to
    // tick 1439.
    Samples SelectPartOfAClip()
    {
        const Samples original = Bursts(120000);
        AddClip(1, 0, original);
        sel->SetTickRange(480, 1439);
        sel->SelectTrack(1, 1);
        return original;
    }

    std::unique_ptr<CEffectrixRegistration> m_registration;
};

} // namespace

TEST_F(CmdAudAMFilterTest, TheRangeBecomesWhatTheEngineGivesAndUndoRedoSwapIt)
{
    const Samples original = SelectPartOfAClip();
    const long from = sel->GetFromSample(), thru = sel->GetThruSample();
    ASSERT_GT(from, 0);
    ASSERT_LT(thru, 120000);
    const Samples expected = Direct(original, from, thru);
    ASSERT_NE(original, expected);

    IUnknown* filter = NewFilter();
    CCmdAudAMFilter* command = new CCmdAudAMFilter(filter, kAcceptedPlugInClsid, 600);
    ASSERT_TRUE(command->Execute(sel));
    ASSERT_TRUE(AddUndoAction(command));
    auto parts = TrackAudio(1);
    ASSERT_EQ(1u, parts.size());
    EXPECT_EQ(0, parts[0].first);
    EXPECT_TRUE(parts[0].second == expected);
    // Outside the range the clip is untouched.
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + from, parts[0].second.begin()));

    ASSERT_TRUE(UndoOneStep());
    parts = TrackAudio(1);
    ASSERT_EQ(1u, parts.size());
    EXPECT_TRUE(parts[0].second == original);

    ASSERT_TRUE(RedoOneStep());
    parts = TrackAudio(1);
    ASSERT_EQ(1u, parts.size());
    EXPECT_TRUE(parts[0].second == expected);
    ClearUndoHistory();
    filter->Release();
}

TEST_F(CmdAudAMFilterTest, TheMenuCommandShowsThePagesAndCancelChangesNothing)
{
    const Samples original = SelectPartOfAClip();
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX Audio Effects Pack"}});
    std::string caption;
    {
        DialogScript script({{"QFX Audio Effects Pack", [&](HWND dialog) {
                                  char text[128] = "";
                                  ::GetWindowTextA(dialog, text, sizeof text);
                                  caption = text;
                                  DialogScript::Command(dialog, IDCANCEL);
                              }}});
        EXPECT_EQ(0, RunPlugInCommandOn(600, sel));
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_EQ("QFX Audio Effects Pack", caption);
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_TRUE(TrackAudio(1)[0].second == original);
    ASSERT_NE(nullptr, GetPlugInOfCommand(600)->m_pFilter) << "the filter is kept for the next run";

    {
        DialogScript script({{"QFX Audio Effects Pack", [](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
        EXPECT_EQ(1, RunPlugInCommandOn(600, sel));
    }
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("QFX Audio Effects Pack", GetUndoActionAt(0)->GetName());
    EXPECT_FALSE(TrackAudio(1)[0].second == original);
    ClearUndoHistory();
    TermPlugInSupport();
}

namespace {

// A song of tracks 0 to 4: tracks 1 ("Vox") and 3 ("Gtr") audio with a clip
// of their own each, the others MIDI tracks named after their number.
struct StereoSong
{
    Samples vox, gtr;
};

} // namespace

class CmdAudAMFilterStereoTest : public CmdAudAMFilterTest
{
protected:
    // The plug-in's entry names the command and with it the new tracks.
    void SetUp() override
    {
        CmdAudAMFilterTest::SetUp();
        AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX Audio Effects Pack"}});
    }
    void TearDown() override
    {
        TermPlugInSupport();
        CmdAudAMFilterTest::TearDown();
    }

    StereoSong MakeSong()
    {
        StereoSong song{Bursts(100000), SineSamples(100000, 9000, 97)};
        for (int number : {0, 2, 4})
            CTrack::Create(frame.m_song, number)->SetName(("Midi " + std::to_string(number)).c_str());
        AddClip(1, 0, song.vox);
        AddClip(3, 0, song.gtr);
        // Audio tracks (a negative port), whether or not the engine has outputs.
        for (int number : {1, 3})
            if (!Track(number)->IsAudioTrack())
                Track(number)->SetPort(-1);
        Track(1)->SetName("Vox");
        Track(3)->SetName("Gtr");
        sel->SetTickRange(480, 1439);
        sel->SelectTrack(1, 1);
        sel->SelectTrack(3, 1);
        return song;
    }

    // name and pan of every track, by number.
    std::vector<std::tuple<int, std::string, int>> Layout()
    {
        std::vector<std::tuple<int, std::string, int>> layout;
        CIntToTrackPtrDict* tracks = frame.m_song->GetTracks();
        for (int i = 0; i < tracks->GetCount(); ++i)
        {
            CTrack* track = tracks->GetAt(i);
            layout.emplace_back(track->GetTrackNumber(), track->GetName(), track->GetPan());
        }
        return layout;
    }
};

TEST_F(CmdAudAMFilterStereoTest, StereoTracksFollowTheirOwnSourceWithItsAudioNameAndPans)
{
    const StereoSong song = MakeSong();
    ASSERT_TRUE(Track(1)->IsAudioTrack());
    const long from = sel->GetFromSample(), thru = sel->GetThruSample();
    const auto direct = DirectStereo({1, 3}, from, thru, AMFilterTrackToStereo);
    ASSERT_EQ(4u, direct.size());
    ASSERT_NE(direct[0].second, direct[2].second) << "the two sources must sound different";
    const auto before = Layout();

    std::vector<int> made;
    ASSERT_TRUE(RunStereo(PlugInMixStereoTracks, 0, true, &made));
    EXPECT_EQ((std::vector<int>{4, 5, 2, 3}), made);
    const std::string plugIn = " + QFX Audio Effects Pack";
    const std::vector<std::tuple<int, std::string, int>> expected = {
        {0, "Midi 0", Track(0)->GetPan()}, {1, "Vox", Track(1)->GetPan()},  {2, "Vox" + plugIn, 0},
        {3, "Vox" + plugIn, 127},          {4, "Midi 2", Track(4)->GetPan()}, {5, "Gtr", Track(5)->GetPan()},
        {6, "Gtr" + plugIn, 0},            {7, "Gtr" + plugIn, 127},        {8, "Midi 4", Track(8)->GetPan()}};
    EXPECT_EQ(expected, Layout());
    // Second channel on the left track, first on the right one; each from
    // its own source, starting at From.
    const std::vector<std::pair<int, size_t>> audio = {{2, 1}, {3, 0}, {6, 3}, {7, 2}};
    for (const auto& [number, entry] : audio)
    {
        SCOPED_TRACE(number);
        const auto parts = TrackAudio(number);
        ASSERT_EQ(1u, parts.size());
        EXPECT_EQ(from, parts[0].first);
        EXPECT_TRUE(parts[0].second == direct[entry].second);
        EXPECT_EQ(CTheOutPorts::ConvertAudioChannelToPortNumber(0), Track(number)->GetPort());
        EXPECT_EQ(127, Track(number)->GetVolume());
    }
    // Kept: the sources are unchanged.
    EXPECT_TRUE(TrackAudio(1)[0].second == song.vox);
    EXPECT_TRUE(TrackAudio(5)[0].second == song.gtr);

    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(before, Layout());
    EXPECT_TRUE(TrackAudio(1)[0].second == song.vox);
    EXPECT_TRUE(TrackAudio(3)[0].second == song.gtr);

    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(expected, Layout());
    for (const auto& [number, entry] : audio)
        EXPECT_TRUE(TrackAudio(number)[0].second == direct[entry].second) << number;
    ClearUndoHistory();
}

TEST_F(CmdAudAMFilterStereoTest, WithoutKeepTheRangeIsCutOutOfTheSources)
{
    const StereoSong song = MakeSong();
    const long from = sel->GetFromSample(), thru = sel->GetThruSample();
    ASSERT_TRUE(RunStereo(PlugInMixStereoTracks, 0, false));
    // The clip straddles both ends: its outer parts stay, the range is gone.
    const auto vox = TrackAudio(1);
    ASSERT_EQ(2u, vox.size());
    EXPECT_EQ(0, vox[0].first);
    EXPECT_TRUE(vox[0].second == Samples(song.vox.begin(), song.vox.begin() + from));
    EXPECT_EQ(thru, vox[1].first);
    EXPECT_TRUE(vox[1].second == Samples(song.vox.begin() + thru, song.vox.end()));
    EXPECT_EQ(2u, TrackAudio(5).size());

    ASSERT_TRUE(UndoOneStep());
    ASSERT_EQ(1u, TrackAudio(1).size());
    EXPECT_TRUE(TrackAudio(1)[0].second == song.vox);
    EXPECT_TRUE(TrackAudio(3)[0].second == song.gtr);
    EXPECT_EQ(5, frame.m_song->GetTracks()->GetCount());
    ClearUndoHistory();
}

// The audio engine open on the tests' driver, as the program has it: the
// submix runs on the engine's mixer, whose voices the open engine sets.
// Opening reads the engine's settings again; the test's data folder is put
// back so the new audio files land there.
class OpenAudioEngine
{
public:
    OpenAudioEngine()
    {
        std::memcpy(m_dataDir, theAudCfg.m_szDataDir, sizeof m_dataDir);
        TestDriverSetup setup;
        TestDriverDefaultSetup(&setup);
        setup.diskFiles = 1;
        m_driver.Setup(setup);
        m_open = m_driver.IsLoaded() && AudOpen(AudTestDriverPath().c_str(), 1, 16) == AudStatusOk;
        std::memcpy(theAudCfg.m_szDataDir, m_dataDir, sizeof m_dataDir);
    }
    ~OpenAudioEngine()
    {
        if (m_open)
            AudClose();
        std::memcpy(theAudCfg.m_szDataDir, m_dataDir, sizeof m_dataDir);
    }
    bool IsOpen() const { return m_open; }

private:
    CTestDriverLibrary m_driver;
    char m_dataDir[sizeof theAudCfg.m_szDataDir];
    bool m_open = false;
};

TEST_F(CmdAudAMFilterStereoTest, TheSubmixFillsTheReturnPair)
{
    OpenAudioEngine engine;
    ASSERT_TRUE(engine.IsOpen()) << AudTestDriverPath();
    const StereoSong song = MakeSong();
    const long from = sel->GetFromSample(), thru = sel->GetThruSample();
    const auto direct = DirectStereo({1, 3}, from, thru, AMFilterMixToStereo);
    ASSERT_EQ(2u, direct.size());
    // Track 11 exists: it keeps its name and pan and gets a clip of its own.
    CTrack* existing = CTrack::Create(frame.m_song, 11);
    existing->SetName("Return R");
    existing->SetPan(90);

    ASSERT_TRUE(RunStereo(PlugInMixSubmix, 10, true));
    ASSERT_NE(nullptr, Track(10));
    EXPECT_STREQ("QFX Audio Effects Pack", Track(10)->GetName());
    EXPECT_EQ(0, Track(10)->GetPan());
    EXPECT_EQ(127, Track(10)->GetVolume());
    EXPECT_STREQ("Return R", Track(11)->GetName());
    EXPECT_EQ(90, Track(11)->GetPan());
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto parts = TrackAudio(10 + channel);
        ASSERT_EQ(1u, parts.size());
        EXPECT_EQ(from, parts[0].first);
        EXPECT_TRUE(parts[0].second == direct[static_cast<size_t>(channel)].second) << channel;
    }
    EXPECT_TRUE(TrackAudio(1)[0].second == song.vox);

    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(nullptr, Track(10));
    EXPECT_TRUE(TrackAudio(11).empty());
    ASSERT_TRUE(RedoOneStep());
    EXPECT_TRUE(TrackAudio(10)[0].second == direct[0].second);
    EXPECT_TRUE(TrackAudio(11)[0].second == direct[1].second);
    ClearUndoHistory();
}

TEST_F(CmdAudAMFilterStereoTest, PairsThatWouldPushATrackPast255AreRefusedAndNothingChanges)
{
    const StereoSong song = MakeSong();
    CTrack::Create(frame.m_song, 254)->SetName("Last");
    const auto before = Layout();
    EXPECT_FALSE(RunStereo(PlugInMixStereoTracks, 0, false));
    EXPECT_EQ(before, Layout());
    EXPECT_TRUE(TrackAudio(1)[0].second == song.vox);
    EXPECT_EQ(0, GetUndoActionCount());
    // A return pair past the last track is refused too.
    EXPECT_FALSE(RunStereo(PlugInMixSubmix, 255, false));
    EXPECT_EQ(before, Layout());
}

TEST(StereoPairFit, TracksMayNotBePushedPast255NorMoreThan128Sources)
{
    std::vector<int> many;
    for (int i = 0; i < 129; ++i)
        many.push_back(i);
    const struct
    {
        std::vector<int> occupied, sources;
        bool fits;
    } cases[] = {
        {{0, 1, 2}, {1}, true},
        {{1, 253}, {1}, true},        // 253 becomes 255
        {{1, 254}, {1}, false},       // 254 would become 256
        {{253}, {253}, true},         // its pair is 254 and 255
        {{254}, {254}, false},        // its pair would end at 256
        {{3, 7, 251}, {3, 7}, true},  // 251 moves up by four
        {{3, 7, 252}, {3, 7}, false},
        {many, std::vector<int>(many.begin(), many.begin() + 128), false}, // pushed past 255
        {{0}, many, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fits, CanInsertStereoPairs(c.occupied, c.sources)) << c.occupied.size() << " " << c.sources.size();
}
