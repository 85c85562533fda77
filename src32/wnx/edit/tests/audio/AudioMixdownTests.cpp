// Mixdown Audio through the sound-card driver: the test prefix's wave
// output plays a song of two tones while the driver captures its mix; the
// command puts the mix into the song as a left and a right clip on tracks
// from the destination on, panned hard left and hard right, and Undo takes
// them away again.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include <mmsystem.h>

#include "audio/engine/driver/WaveDev.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudChannels.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/tests/DriverCopy.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/audio/CmdAudMixdown.h"
#include "src32/wnx/edit/audio/AudioAnalysisIds.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

const long kRate = 44100;
const int kDestination = 5; // the sixth track

// The driver reports the playing position to whoever listens; the
// transport's position follows those reports.
class PositionListener : public CAudTimeAdvise
{
public:
    void OnStart(long) override {}
    void OnNewTime(long, unsigned long) override {}
    void OnStop() override {}
};

class AudioMixdown : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        AudioCommandTest::SetUp();
        ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";
        m_driver.reset(new CDriverCopy("edit_mixdown"));
        ASSERT_EQ(AudStatusOk, AudOpen(m_driver->Path().c_str(), 1, 0x7FFFFFFF));
        m_open = true;
        lstrcpynA(theAudCfg.m_szDataDir, DataFolder().c_str(), CAudConfig::FolderSize);
        ASSERT_TRUE(CAudChannels::IsMixdownSupported());
    }
    void TearDown() override
    {
        if (m_open)
        {
            CAudTransport::SetTimeAdvise(nullptr, 0);
            CAudTransport::SetTracks(nullptr);
            for (CAudTrack* track : m_tracks)
                delete track;
            for (CAudEvent* clip : m_clips)
                CAudEvent::Destroy(clip);
        }
        AudioCommandTest::TearDown();
        if (m_open)
            AudClose();
        m_driver.reset();
    }

    // A track of the audio transport on the first output with a tone.
    void PlayedTrack(int key, const Samples& samples)
    {
        CAudTrack* track = new CAudTrack;
        m_tracks.push_back(track);
        ASSERT_EQ(1, track->SetOutputChannel(0));
        CAudEvent* clip = MakeClip(samples);
        m_clips.push_back(clip);
        ASSERT_EQ(1, track->Add(0, clip));
        ASSERT_TRUE(m_played.Add(key, track));
    }

    // Plays the tracks from the start until the driver reports until; the
    // bound only keeps a stuck device from hanging the run.
    void Play(long until)
    {
        CAudTransport::SetTracks(&m_played);
        CAudTransport::SetTimeAdvise(&m_listener, 0);
        ASSERT_EQ(1, CAudTransport::SetPosition(0));
        ASSERT_EQ(1, CAudTransport::PreRoll());
        ASSERT_EQ(1, CAudTransport::Start());
        const DWORD started = GetTickCount();
        while (CAudTransport::GetPosition() < until && GetTickCount() - started < 60000)
        {
            ASSERT_EQ(1, CAudTransport::PumpData());
            Sleep(20);
        }
        ASSERT_GE(CAudTransport::GetPosition(), until) << "the position stopped moving";
        ASSERT_EQ(1, CAudTransport::Stop());
    }

    // The engine's offline mix of the played tracks: count frames of
    // {left, right}.
    std::vector<std::pair<int16_t, int16_t>> OfflineMix(long count)
    {
        std::vector<uint32_t> frames(static_cast<size_t>(count));
        CAudMixer mixer(2, 16, 1, static_cast<int>(2 * kRate), 1);
        for (long at = 0; at < count; at += kRate)
        {
            const long n = std::min(kRate, count - at);
            EXPECT_EQ(S_OK, mixer.Flatten(0, &m_played, at, n));
            EXPECT_GE(mixer.Mix(frames.data() + at, 0, 0, static_cast<int>(n)), 0);
        }
        std::vector<std::pair<int16_t, int16_t>> mix;
        for (uint32_t frame : frames)
            mix.emplace_back(static_cast<int16_t>(frame & 0xFFFF), static_cast<int16_t>(frame >> 16));
        return mix;
    }

    CTrack* SongTrack(int number)
    {
        CTrack* track = nullptr;
        return frame.m_song->GetTracks()->Lookup(number, &track) ? track : nullptr;
    }

    std::unique_ptr<CDriverCopy> m_driver;
    PositionListener m_listener;
    bool m_open = false;
    CAudTrackDict m_played;
    std::vector<CAudTrack*> m_tracks;
    std::vector<CAudEvent*> m_clips;
};

// A mix for each wave output: each output's left and right mix land on two
// new tracks from the destination on, placed where capturing began, panned
// 0 and 127 at full volume on that output's port; they hold the engine's
// own mix of the song. Undo removes the tracks, Redo brings them back.
TEST_F(AudioMixdown, EachOutputsMixBecomesALeftAndARightTrack)
{
    PlayedTrack(1, SineSamples(3 * kRate, 7000, 200.0));
    PlayedTrack(2, SineSamples(3 * kRate, 5000, 45.0));
    const int outputs = CAudChannels::GetOutputCount();
    ASSERT_GE(outputs, 1);
    for (int i = 0; i < outputs; ++i)
        ASSERT_TRUE(CAudChannels::EnableMixdown(i, 1));
    ASSERT_NO_FATAL_FAILURE(Play(kRate));

    DialogField* fields = CCmdAudMixdown::GetFields();
    fields[CCmdAudMixdown::FieldDestination].value = kDestination;
    fields[CCmdAudMixdown::FieldPerDevice].value = 1;
    CCmdAudMixdown::SetStartTime(960);
    SelectEverything();
    CCmdAudMixdown* command = new CCmdAudMixdown;
    ASSERT_TRUE(command->Execute(sel));
    ASSERT_TRUE(AddUndoAction(command));

    for (int i = 0; i < outputs; ++i)
    {
        for (int side = 0; side < 2; ++side)
        {
            const int number = kDestination + 2 * i + side;
            CTrack* track = SongTrack(number);
            ASSERT_NE(track, nullptr) << "track " << number;
            EXPECT_EQ(track->GetPan(), side ? 127 : 0);
            EXPECT_EQ(track->GetVolume(), 127);
            EXPECT_EQ(track->GetPort(), CTheOutPorts::ConvertAudioChannelToPortNumber(i));
            ASSERT_EQ(track->GetStreams()->GetCount(), 1);
            CStream* stream = track->GetStreams()->GetAt(0);
            ASSERT_EQ(stream->GetLength(), 1);
            EXPECT_EQ(stream->GetAt(0).GetTime(), 960);
        }
    }
    // The first output's mix is the engine's mix of the two tones, from
    // the start on: at least what played.
    const Samples left = ClipSamples(SongTrack(kDestination)->GetStreams()->GetAt(0)->GetAt(0).GetAudEvent());
    const Samples right = ClipSamples(SongTrack(kDestination + 1)->GetStreams()->GetAt(0)->GetAt(0).GetAudEvent());
    ASSERT_EQ(left.size(), right.size());
    ASSERT_GE(static_cast<long>(left.size()), kRate);
    const auto mix = OfflineMix(kRate);
    for (long i = 0; i < kRate; ++i)
    {
        ASSERT_EQ(left[static_cast<size_t>(i)], mix[static_cast<size_t>(i)].first) << "left " << i;
        ASSERT_EQ(right[static_cast<size_t>(i)], mix[static_cast<size_t>(i)].second) << "right " << i;
    }
    // No track beyond the mixes.
    EXPECT_EQ(SongTrack(kDestination + 2 * outputs), nullptr);

    ASSERT_TRUE(UndoOneStep());
    for (int t = 0; t < 2 * outputs; ++t)
        EXPECT_EQ(SongTrack(kDestination + t), nullptr) << "track " << kDestination + t;
    ASSERT_TRUE(RedoOneStep());
    EXPECT_NE(SongTrack(kDestination), nullptr);
    EXPECT_NE(SongTrack(kDestination + 1), nullptr);
}

// A destination track that exists keeps its port, volume and pan and gains
// the clip in a new clip of its own; one mix of all outputs fills only it
// and the next track. Undo gives the song back as it was.
TEST_F(AudioMixdown, AnExistingDestinationKeepsItsProperties)
{
    PlayedTrack(1, SineSamples(2 * kRate, 6000, 100.0));
    AddClip(kDestination, 0, SineSamples(1000, 1000, 50.0));
    CTrack* existing = SongTrack(kDestination);
    existing->SetPan(40);
    existing->SetVolume(90);
    existing->SetPort(3);
    ASSERT_TRUE(CAudChannels::EnableMixdown(-1, 1));
    ASSERT_NO_FATAL_FAILURE(Play(kRate / 2));

    DialogField* fields = CCmdAudMixdown::GetFields();
    fields[CCmdAudMixdown::FieldDestination].value = kDestination;
    fields[CCmdAudMixdown::FieldPerDevice].value = 0;
    CCmdAudMixdown::SetStartTime(0);
    SelectEverything();
    const std::string before = DumpSong(frame.m_song);
    CCmdAudMixdown* command = new CCmdAudMixdown;
    ASSERT_TRUE(command->Execute(sel));
    ASSERT_TRUE(AddUndoAction(command));

    CTrack* track = SongTrack(kDestination);
    EXPECT_EQ(track->GetPan(), 40);
    EXPECT_EQ(track->GetVolume(), 90);
    EXPECT_EQ(track->GetPort(), 3);
    EXPECT_EQ(track->GetStreams()->GetCount(), 2);
    ASSERT_NE(SongTrack(kDestination + 1), nullptr);
    EXPECT_EQ(SongTrack(kDestination + 1)->GetPan(), 127);
    EXPECT_EQ(SongTrack(kDestination + 2), nullptr);

    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(DumpSong(frame.m_song), before);
}

// The destination list shows a row for each track number (drawn by the
// shared track-list code from the number each row holds).
TEST_F(AudioMixdown, TheDestinationListOffersEveryTrack)
{
    LRESULT rows = -1;
    DialogScript script({{"Mixdown Audio", [&](HWND dialog) {
                              rows = ::SendDlgItemMessageA(dialog, IDC_AUDCMD_MIXDOWN_TRACK, CB_GETCOUNT, 0, 0);
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    CCmdAudMixdown command;
    EXPECT_FALSE(command.Prompt(view->m_selection.get()));
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(256, rows);
}

} // namespace
