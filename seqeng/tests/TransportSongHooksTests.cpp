// What the play song hands to the sequencer core at once, what it refuses
// while it plays, and a start cancelled during the count-in; observed on a
// core of the test's own that records the calls.
#include "FakeSeqCore.h"

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/ClockTimerManagers.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "seqeng/realtime/transport/Transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Setters turn each call into a line of text and return 0, so a test compares plain strings. What
// the transport reads back comes from position and countInRemaining, which hold still until a test
// changes them.
class RecordingCore : public FakeSeqCore
{
public:
    std::vector<std::string> calls;
    long position = 0;
    unsigned long countInRemaining = 0;

    // Writes all four numbers, with zeros for those not given, so an expected line needs them too:
    // SetTempo(15000) becomes "SetTempo 15000 0 0 0".
    void Note(const char* name, unsigned long a = 0, unsigned long b = 0, unsigned long c = 0, unsigned long d = 0)
    {
        calls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c)
                        + " " + std::to_string(d));
    }
    // The whole line must match; neither the order of the calls nor a repeat matters here. Compare
    // the calls vector itself where those count.
    bool Called(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }

    unsigned long StartClock(unsigned long, const void*) override { return 1; }
    long GetPosition() override { return position; }
    unsigned long GetCountInRemaining() override { return countInRemaining; }
    unsigned long SetLoop(unsigned long on, long start, long end) override
    {
        Note("SetLoop", on, static_cast<unsigned long>(start), static_cast<unsigned long>(end));
        return 0;
    }
    unsigned long SetInputProps(unsigned long events, unsigned long channels) override
    {
        Note("SetInputProps", events, channels);
        return 0;
    }
    unsigned long SetTrackProps(unsigned long track, unsigned long mute, unsigned long key, unsigned long vel) override
    {
        Note("SetTrackProps", track, mute, key, vel);
        return 0;
    }
    unsigned long SetNoteMute(unsigned long track, unsigned long mute, unsigned long chan, unsigned long key) override
    {
        Note("SetNoteMute", track, mute, chan, key);
        return 0;
    }
    unsigned long SetWheelMute(unsigned long track, unsigned long mute, unsigned long chan) override
    {
        Note("SetWheelMute", track, mute, chan);
        return 0;
    }
    unsigned long SetTempo(unsigned long tempo) override
    {
        Note("SetTempo", tempo);
        return 0;
    }
    unsigned long SetTempoRatio(unsigned long ratio) override
    {
        Note("SetTempoRatio", ratio);
        return 0;
    }
    unsigned long GetClockRate() override { return 1; }
    unsigned long AdvanceAudioClock(unsigned long count) override
    {
        Note("AdvanceAudioClock", count);
        return 0;
    }
    unsigned long ResetAudioClock(unsigned long count) override
    {
        Note("ResetAudioClock", count);
        return 0;
    }
};

class TransportSongHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The core is registered before the play song is set, and its address is passed on, so it
        // has to live until OnSeqClose in TearDown; as a member of the fixture it does.
        ASSERT_TRUE(CTransport::OnSeqOpen(&core));
        song = CSeq::Create();
        other = CSeq::Create();
        track = CTrack::Create(song, 4);
        otherTrack = CTrack::Create(other, 4);
        ASSERT_TRUE(CTransport::SetPlaySeq(song));
        // Drops whatever setting the play song sent, so that a test can compare the complete list
        // with its own calls only.
        core.calls.clear();
    }
    // The order matters: playback ends and the play song is let go before the songs are destroyed.
    // A test may have made the other song the play song, so both are destroyed only after that.
    void TearDown() override
    {
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);
        CTransport::OnSeqClose();
        CSeq::Destroy(other);
        CSeq::Destroy(song);
    }

    RecordingCore core;
    CSeq* song = nullptr;
    CSeq* other = nullptr;
    CTrack* track = nullptr;
    CTrack* otherTrack = nullptr;
};

TEST_F(TransportSongHooks, ThePlaySongsSettingsAndMutesReachTheCoreOthersDoNot)
{
    CSeqShuttleProps loop;
    loop.m_bStopAtOn = loop.m_bRewindToOn = loop.m_bRestartOn = 1;
    loop.m_lRewindToTime = 120;
    loop.m_lStopAtTime = 960;
    CSeqInputProps input;
    input.m_nChannelMask = 0x0003;
    // Both songs get the same values, so a setting leaking from the other song would show up as an
    // additional line in the exact comparison below.
    for (CSeq* s : {other, song})
    {
        s->SetShuttleProps(loop);
        s->SetInputProps(input);
    }
    otherTrack->SetNoteMute(1, 3, 60);
    track->SetNoteMute(1, 3, 60);
    track->SetWheelMute(1, -1);

    // The first number of the mute lines is the 4 the track was created with. Wheel channel -1
    // arrives as 65535, its low 16 bits. The loop runs from the rewind time 120 to the stop time
    // 960.
    const std::vector<std::string> expected = {"SetLoop 1 120 960 0", "SetInputProps 91 3 0 0",
                                               "SetNoteMute 4 1 3 60", "SetWheelMute 4 1 65535 0"};
    EXPECT_EQ(core.calls, expected);
}

TEST_F(TransportSongHooks, WhilePlayingNowFollowsTheCoreAndTimeChangesAreRefused)
{
    // Differs from the core's 700 below, so the check can tell the core's position from the time
    // stored in the song.
    song->SetNow(240);
    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    core.position = 700;
    EXPECT_EQ(song->GetNow(), 700);
    EXPECT_EQ(other->GetNow(), 0);

    // None of these three calls has its result checked; the refusal shows only in the values read
    // afterwards, with PPQ still 120 and the clock still internal.
    song->Rewind();
    song->SetPPQ(480);
    song->SetClockSource(CSeq::ClockMidiSync);
    EXPECT_EQ(song->GetPPQ(), 120);
    EXPECT_EQ(song->GetClockSource(), CSeq::ClockInternal);
    core.position = 710;
    EXPECT_EQ(song->GetNow(), 710);

    // Live changes: the track's settings, the tempo in force, the ratio.
    core.calls.clear();
    track->SetIsMute(1);
    // The call carries the mute set just before along with the new key, and -12 arrives in 16
    // bits: 65536 - 12 = 65524.
    track->SetKeyPlus(-12);
    ASSERT_TRUE(song->GetTempoMap()->SetAt(0, CTempo(0, 15000), TRUE));
    song->GetTempoMap()->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
    EXPECT_TRUE(core.Called("SetTrackProps 4 1 0 0"));
    EXPECT_TRUE(core.Called("SetTrackProps 4 1 65524 0"));
    EXPECT_TRUE(core.Called("SetTempo 15000 0 0 0"));
    EXPECT_TRUE(core.Called("SetTempoRatio 128 0 0 0"));

    // The stop has to come first, because the same Rewind is refused while the song plays.
    ASSERT_TRUE(CTransport::Stop(0));
    song->Rewind();
    EXPECT_EQ(song->GetNow(), 0) << "stopped, the song rewinds again";
}

// A nonzero answer cancels the start. The count is raised before it is compared, so calls one and
// two answer 0 and the third answers 1; the waits for a master never cancel.
struct CancelAtCountIn : ISeqStartPlayAdvise
{
    int counts = 0;
    int OnCountIn(int) override { return ++counts >= 3; }
    int OnWaitMidiSync() override { return 0; }
    int OnWaitSmpte(int) override { return 0; }
    int OnSmpteTime(int, int, int, int) override { return 0; }
    int OnWaitSync() override { return 0; }
};

TEST_F(TransportSongHooks, AHostThatCancelsTheCountInGetsNoStartAndAStoppedTransport)
{
    song->GetMetronome()->SetCountInMeasures(1);
    // Nothing lowers this value during the test, so the count-in cannot run out and the start can
    // end only through the host's answer.
    core.countInRemaining = 480;
    // Recording is armed before the start, so the test also shows that a cancelled start takes the
    // recording back.
    ASSERT_TRUE(CTransport::StartRecord());
    CancelAtCountIn advise;
    EXPECT_FALSE(CTransport::Start(&advise, nullptr));
    EXPECT_EQ(advise.counts, 3);
    EXPECT_FALSE(CTransport::IsPlaying());
    EXPECT_FALSE(CTransport::IsRecording());
}

TEST_F(TransportSongHooks, APauserStopsThePlayingSongAndStartsItAgain)
{
    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    // Counts are compared with this value rather than with zero, since the count belongs to the
    // transport and not to this test.
    const int count = CTransport::GetPauseCount();
    {
        // The inner block sets the pauser's lifetime: its destructor lowers the count and starts
        // the song again, before the checks that follow.
        CPauser pauser(song);
        EXPECT_FALSE(CTransport::IsPlaying());
        EXPECT_EQ(CTransport::GetPauseCount(), count + 1);
    }
    EXPECT_TRUE(CTransport::IsPlaying());
    EXPECT_EQ(CTransport::GetPauseCount(), count);
}

TEST_F(TransportSongHooks, TheCoreTurnsAFrameCountIntoASongTimeOnTheSixteenth)
{
    // 100 beats a minute, PPQ 120, 30 frames a second: frame 30 is one
    // second, tick 200, which rounds up to the sixteenth at 210; that is
    // frame 31.5, given back as a whole frame.
    long frame = 30, tick = -1;
    // Both arguments are addresses passed as numbers: the frame is read and then replaced, the
    // tick is only filled in.
    EXPECT_EQ(seq16CallbackProc(1, static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(&frame)),
                                static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(&tick))),
              0u);
    EXPECT_EQ(tick, 210);
    // A tick lasts 5 ms here, so tick 210 is 1.05 s or 31.5 frames; either neighbouring whole
    // frame is accepted.
    EXPECT_GE(frame, 31);
    EXPECT_LE(frame, 32);
    // Without a play song there is no tempo to reckon with: both values must be overwritten with
    // 0, including the 210 left in tick.
    ASSERT_TRUE(CTransport::SetPlaySeq(nullptr));
    frame = 30;
    CTransport::TranslateFrameToTime(&frame, &tick);
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(tick, 0);
}

TEST_F(TransportSongHooks, AnAudioSampleTimeThatGoesBackResetsTheCoresAudioClock)
{
    auto* audio = static_cast<CAudioTimerManager*>(CTimerManager::ForClock(CSeq::ClockAudio));
    // At 44100 samples a second, 88200 samples are 2 s, sent on as 2000000 microseconds. The
    // following 22050 is earlier, 0.5 s, and so must arrive as a reset to 500000 instead of an
    // advance.
    audio->OnStart(44100);
    audio->OnNewTime(88200, 0);
    audio->OnNewTime(22050, 0);
    const std::vector<std::string> expected = {"AdvanceAudioClock 2000000 0 0 0", "ResetAudioClock 500000 0 0 0"};
    EXPECT_EQ(core.calls, expected);
}

TEST_F(TransportSongHooks, TheIdleAfterASwitchToTheNextSongReportsItOnce)
{
    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    CTransport::SetNextSeq(other);
    EXPECT_TRUE(CTransport::SwitchToNextSeq());
    EXPECT_EQ(CTransport::GetPlaySeq(), other);
    EXPECT_EQ(CTransport::GetNextSeq(), nullptr);
    EXPECT_TRUE(CTransport::IsPlaying());
    // Reading the report uses it up, so the second Idle must answer something else; a host that
    // acts on it would otherwise handle the same switch twice.
    EXPECT_EQ(CTransport::Idle(), CTransport::IdleStoppedAndNextStarted);
    EXPECT_NE(CTransport::Idle(), CTransport::IdleStoppedAndNextStarted);
}

} // namespace
