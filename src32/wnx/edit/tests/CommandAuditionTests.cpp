// A command's audition through the real engine: at most 3 seconds of the
// selection loop with only the selected tracks sounding, until the user
// stops playback; then the song, Now, the clock, the loop, the mutes and
// the selection are as before, and the command is left undone with nothing
// to record.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestCommands.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

const UINT kAuditionStarted = 0x8004;

// What the audition's window saw when it was told that playback started;
// it then stops playback, as the user does.
struct SeenWhilePlaying
{
    bool told = false;
    bool playing = false;
    long sampleSpan = 0;
    int firstMuted = -1;
    int secondMuted = -1;
    int looping = 0;
    long now = -1;
};

struct AuditionWindow
{
    SeenWhilePlaying seen;
    CTrkEvtSelection* selection = nullptr;
    CSeq* song = nullptr;
};

int MutedOf(CSeq* song, int number)
{
    CTrack* track = nullptr;
    return song->GetTracks()->Lookup(number, &track) ? track->GetIsMute() : -1;
}

LRESULT CALLBACK AuditionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kAuditionStarted)
    {
        auto* state = reinterpret_cast<AuditionWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        SeenWhilePlaying& seen = state->seen;
        seen.told = true;
        seen.playing = g_bPlaying != 0;
        seen.sampleSpan = state->selection->GetThruSample() - state->selection->GetFromSample();
        seen.firstMuted = MutedOf(state->song, 1);
        seen.secondMuted = MutedOf(state->song, 2);
        seen.looping = state->song->GetShuttleProps()->IsLooping();
        seen.now = state->song->GetNow();
        StopPlayback();
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

TEST(CommandAudition, PlaysAtMostThreeSecondsOfTheSelectedTracksAndPutsEverythingBack)
{
    PortConfig config;
    ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
    {
        CEditTestFrame frame;
        FillTestSong(frame.m_song);
        CLoggingView* view = frame.OpenView();
        // The whole first clip: 1560 ticks at 100 beats a minute, over 3 s.
        view->m_selection->SelectStream(FirstStreamOf(frame.m_song, 1));
        CTrkEvtSelection* selection = view->m_selection.get();
        const long fromSample = selection->GetFromSample();
        const long thruSample = selection->GetThruSample();
        ASSERT_GT(thruSample - fromSample, 3 * CAudTransport::GetSampleRate());
        frame.m_song->SetNow(240);
        const std::string dump0 = DumpSong(frame.m_song);

        WNDCLASSA wc = {};
        wc.lpfnWndProc = AuditionProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "CommandAuditionWindow";
        ::RegisterClassA(&wc);
        HWND window = ::CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        AuditionWindow state;
        state.selection = selection;
        state.song = frame.m_song;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));

        CTestTransposeCommand command;
        EXPECT_TRUE(command.Audition(window, selection));
        ::DestroyWindow(window);

        ASSERT_TRUE(state.seen.told);
        EXPECT_TRUE(state.seen.playing);
        EXPECT_EQ(state.seen.sampleSpan, 3 * CAudTransport::GetSampleRate());
        EXPECT_EQ(state.seen.firstMuted, 0);
        EXPECT_EQ(state.seen.secondMuted, 1) << "only the selected track sounds";
        EXPECT_EQ(state.seen.looping, 1);

        EXPECT_EQ(g_bPlaying, 0);
        EXPECT_EQ(DumpSong(frame.m_song), dump0);
        EXPECT_EQ(frame.m_song->GetNow(), 240);
        EXPECT_FALSE(frame.m_song->GetShuttleProps()->IsLooping());
        EXPECT_EQ(selection->GetFromSample(), fromSample);
        EXPECT_EQ(selection->GetThruSample(), thruSample);
        EXPECT_EQ(command.GetState(), CCommand::StateUndone);
        EXPECT_EQ(command.GetSnapshot(), nullptr);
        EXPECT_FALSE(command.CanUndo());
        EXPECT_FALSE(command.Redo()) << "nothing is left to record";
    }
    SeqClose();
}

} // namespace
