// Rendering events of an audio track: controllers go to the audio track's
// output, MCI commands run now when stopped and at the idle poll while
// playing, and everything else sends nothing.
#include "audio/engine/tests/TransportTestSupport.h"
#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/send/DeferredSendQueue.h"
#include "seqeng/realtime/send/MciCommands.h"
#include "seqeng/realtime/send/PlayState.h"

#include <string>
#include <vector>

namespace
{
// The MCI sender is a plain function pointer with no context argument, so what it records lives in
// a static. The list outlasts a single test, which is why SetUp clears it.
std::vector<std::string>& SentMci()
{
    static std::vector<std::string> sent;
    return sent;
}

DWORD RecordMci(const char* command)
{
    // Stores a copy of the text, so the record stays valid after the event that supplied the
    // command is gone.
    SentMci().push_back(command);
    return 0;
}

BOOL s_playing = FALSE;
BOOL IsPlaying()
{
    return s_playing;
}

class AudioPortRender : public CEngineOnTestDriver
{
protected:
    void SetUp() override
    {
        CEngineOnTestDriver::SetUp();
        ASSERT_EQ(AudStatusOk, OpenEngine());
        ASSERT_GE(CAudChannels::GetOutputCount(), 1);
        song = CSeq::Create();
        track = CTrack::Create(song, 3);
        // The last audio output.
        track->SetPort(-1);
        s_playing = FALSE;
        SendPlayState::SetQueries(nullptr, &IsPlaying);
        SentMci().clear();
        MciCommands::SetSender(&RecordMci);
        DeferredSendQueue::Clear();
        // Cleared last, so the log holds only what the test itself causes and not the calls from
        // opening the engine or setting the port.
        ClearLog();
    }
    void TearDown() override
    {
        // The hooks point into this test's statics, so they are taken out before the song and the
        // engine go.
        MciCommands::SetSender(nullptr);
        SendPlayState::SetQueries(nullptr, nullptr);
        CSeq::Destroy(song);
        CEngineOnTestDriver::TearDown();
    }

    CSeq* song = nullptr;
    CTrack* track = nullptr;
};

TEST_F(AudioPortRender, AControllerReachesTheAudioTracksOutputAndANoteIsDropped)
{
    // Port -1 is the last audio output, and its zero-based number is the count less one.
    const int output = CAudChannels::GetOutputCount() - 1;
    track->SetChan(2);
    CTheOutPorts::RenderEvent(track, CEvent(CEvent::Control, 7, 100), 0, 0);
    CEvent note(CEvent::Note);
    CTheOutPorts::RenderEvent(track, note, 0, 0);
    // The message 0x6407B2 holds, from the low byte up, status B2 (a control change on channel 2),
    // controller 7 and value 0x64, which is 100. The 3 is the track's number.
    const std::string expected = "SetController(" + std::to_string(output) + ",3,0x6407B2)";
    EXPECT_NE(std::string::npos, Log().find(expected)) << Log();
    // Searching again from one character past the match shows that there is no second
    // SetController, so the note added none.
    EXPECT_EQ(std::string::npos, Log().find("SetController", Log().find(expected) + 1)) << Log();
}

TEST_F(AudioPortRender, AnMciCommandRunsNowWhenStoppedAndAtTheIdlePollWhilePlaying)
{
    {
        const CEvent now(CEvent::MCICmd, "play intro");
        CTheOutPorts::RenderEvent(track, now, 0, 0);
    }
    EXPECT_EQ(SentMci(), std::vector<std::string>{"play intro"});

    s_playing = TRUE;
    {
        // The caller's event is gone before the idle poll comes.
        const CEvent later(CEvent::MCICmd, "stop intro");
        CTheOutPorts::RenderEvent(track, later, 0, 0);
    }
    // Still one command: while playing, the second is only queued. It goes out at SendDue,
    // although s_playing is still TRUE then.
    EXPECT_EQ(SentMci().size(), 1u);
    DeferredSendQueue::SendDue(0);
    EXPECT_EQ(SentMci(), (std::vector<std::string>{"play intro", "stop intro"}));
}

} // namespace
