// The Realtime commands on the real engine, heard at the capture ports:
// Play plays the song's notes at their times and the idle poll sees the
// end; Rewind stops and goes back; MIDI echo follows a track in its mode;
// the loop restart plays the song again in the same poll; "RewindAtEnd"
// decides where a play past the end starts; a song played from the
// command line closes the program only when it ends by itself unchanged
// (and not at all when its Play did not start);
// Panic sends exactly its reset messages to every open port, and Reject
// Loop Take without a take only beeps.
#include "src32/wnx/shell/tests/TransportSupport.h"

#include <algorithm>

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

using Transport = TransportFixture;

int countOf(const std::vector<TransportFixture::Timed>& played, DWORD message)
{
    int n = 0;
    for (const auto& t : played)
        n += t.message == message;
    return n;
}

TEST_F(Transport, PlayPlaysEveryNoteAtItsTimeAndTheIdlePollSeesTheEnd)
{
    AddTrack(1, 0, {TestNote(0, 60), TestNote(120, 62), TestNote(240, 64)});
    AddTrack(2, 1, {TestNote(60, 48), TestNote(180, 50)});
    CSeqOutputProps props = *m_song->GetOutputProps();
    props.m_bZeroCtrlsOnStop = 0;
    m_song->SetOutputProps(props);

    EXPECT_EQ(1, PlayStop());
    NoteClockOrigin();
    EXPECT_EQ(1, g_bPlaying);
    EXPECT_EQ(0, PlaySong()) << "already playing";
    EXPECT_EQ(CSeq::ClockInternal, m_song->GetClockSource());
    ASSERT_TRUE(IdleUntil([] { return !g_bPlaying; }));

    ExpectPlayedAtTimes(Shorts(*m_first), {{NoteOnMessage(60), TickMs(0)},
                                           {NoteOffMessage(60), TickMs(30)},
                                           {NoteOnMessage(62), TickMs(120)},
                                           {NoteOffMessage(62), TickMs(150)},
                                           {NoteOnMessage(64), TickMs(240)},
                                           {NoteOffMessage(64), TickMs(270)}});
    ExpectPlayedAtTimes(Shorts(*m_second), {{NoteOnMessage(48), TickMs(60)},
                                            {NoteOffMessage(48), TickMs(90)},
                                            {NoteOnMessage(50), TickMs(180)},
                                            {NoteOffMessage(50), TickMs(210)}});
    EXPECT_EQ(0, StopPlayback()) << "nothing plays any more";
}

TEST_F(Transport, TheLoopRestartPlaysAgainInTheSamePollAndStopRewinds)
{
    AddTrack(1, 0, {TestNote(0, 60), TestNote(60, 62)});
    CSeqShuttleProps shuttle = *m_song->GetShuttleProps();
    shuttle.m_bRestartOn = 1;
    shuttle.m_bRewindToOn = 1;
    shuttle.m_bStopAtOn = 0;
    shuttle.m_lRewindToTime = 0;
    m_song->SetShuttleProps(shuttle);

    ASSERT_EQ(1, PlaySong());
    bool everStopped = false;
    ASSERT_TRUE(IdleUntil([&] {
        everStopped |= !g_bPlaying;
        return countOf(Shorts(*m_first), NoteOnMessage(62)) >= 3;
    }));
    EXPECT_FALSE(everStopped) << "the end and the restart happen in one poll";
    EXPECT_GE(countOf(Shorts(*m_first), NoteOnMessage(60)), 3);

    EXPECT_EQ(0, StopPlayback());
    EXPECT_EQ(0, g_bPlaying);
    EXPECT_EQ(0, m_song->GetNow()) << "the rewind flag rewinds at stop";
}

TEST_F(Transport, RewindStopsAndGoesBackToTheStartAndEchoFollowsTheTrackInItsMode)
{
    AddTrack(1, 0, {TestNote(0, 60), TestNote(4800, 62)});
    ASSERT_EQ(1, PlaySong());
    ASSERT_TRUE(IdleUntil([&] { return countOf(Shorts(*m_first), NoteOnMessage(60)) == 1; }));
    RewindCommand();
    EXPECT_EQ(0, g_bPlaying);
    EXPECT_EQ(0, m_song->GetNow());
    EXPECT_EQ(0, countOf(Shorts(*m_first), NoteOnMessage(62)));

    // MIDI echo takes the track's port, channel and offsets only in the
    // follow-the-track mode.
    CTrack* track = nullptr;
    ASSERT_TRUE(m_song->GetTracks()->Lookup(1, &track));
    track->SetPort(1);
    track->SetChan(5);
    track->SetKeyPlus(-12);
    track->SetVelPlus(7);
    CMidiEcho* echo = m_song->GetMidiEcho();
    echo->SetMode(CMidiEcho::ModeManual);
    SetMidiEchoTrack(track);
    EXPECT_EQ(0, echo->GetPort());
    EXPECT_EQ(0, echo->GetChan());
    echo->SetMode(CMidiEcho::ModeAuto);
    SetMidiEchoTrack(nullptr);
    EXPECT_EQ(0, echo->GetChan());
    SetMidiEchoTrack(track);
    EXPECT_EQ(1, echo->GetPort());
    EXPECT_EQ(5, echo->GetChan());
    EXPECT_EQ(-12, echo->GetKeyPlus());
    EXPECT_EQ(7, echo->GetVelPlus());
}

TEST_F(Transport, PlayPastTheEndStartsFromZeroOnlyWithRewindAtEnd)
{
    AddTrack(1, 0, {TestNote(0, 60)});
    const long pastEnd = 480 * 8;

    // The INI flags as start-up reads them.
    PutIniInt(nullptr, "RewindAtEnd", 0);
    PutIniInt(nullptr, "CachePatches", 0);
    LoadTransportSettings();
    EXPECT_EQ(0, g_bRewindAtEnd);
    EXPECT_EQ(1, g_bNoPatchCache);
    m_song->SetNow(pastEnd);
    ASSERT_EQ(1, PlaySong());
    ASSERT_TRUE(IdleUntil([] { return !g_bPlaying; })) << "the engine ends at once";
    EXPECT_EQ(0, countOf(Shorts(*m_first), NoteOnMessage(60)));

    PutIniInt(nullptr, "RewindAtEnd", 1);
    LoadTransportSettings();
    EXPECT_EQ(1, g_bRewindAtEnd);
    m_song->SetNow(pastEnd);
    ASSERT_EQ(1, PlaySong());
    ASSERT_TRUE(IdleUntil([] { return !g_bPlaying; }));
    EXPECT_EQ(1, countOf(Shorts(*m_first), NoteOnMessage(60)));
}

// A stand-in frame that counts the WM_CLOSE it is sent.
int g_closes = 0;
LRESULT CALLBACK countingFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        ++g_closes;
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// A frame of the test's own that counts the WM_CLOSE it receives, the
// program's frame while it lives.
class CountingFrame
{
public:
    CountingFrame()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = countingFrameProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TransportTestsFrame";
        ::RegisterClassA(&wc);
        m_frame = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    wc.hInstance, nullptr);
        m_old = FrameWindow;
        FrameWindow = m_frame;
    }
    ~CountingFrame()
    {
        FrameWindow = m_old;
        ::DestroyWindow(m_frame);
    }
    CountingFrame(const CountingFrame&) = delete;
    CountingFrame& operator=(const CountingFrame&) = delete;
    HWND Window() const { return m_frame; }

private:
    HWND m_frame = nullptr, m_old = nullptr;
};

TEST_F(Transport, APlayedFileClosesTheProgramOnlyWhenItEndsByItselfUnchanged)
{
    AddTrack(1, 0, {TestNote(0, 60, 10)});
    CountingFrame frame;
    ASSERT_NE(nullptr, frame.Window());

    struct Case
    {
        const char* name;
        bool edit, stop;
        int closes;
    } cases[] = {{"ends unchanged", false, false, 1}, {"edited while playing", true, false, 0},
                 {"stopped", false, true, 0}};
    for (const Case& c : cases)
    {
        g_closes = 0;
        ChangeCounter = 0;
        m_song->SetNow(0);
        g_bPlayAndExit = 1;
        ASSERT_EQ(1, PlaySong()) << c.name;
        if (c.edit)
            ++ChangeCounter;
        if (c.stop)
            StopPlayback();
        ASSERT_TRUE(IdleUntil([] { return !g_bPlaying; })) << c.name;
        EXPECT_EQ(c.closes, g_closes) << c.name;
        g_bPlayAndExit = 0;
    }
}

// The Play that the command line asks for does not start (here the user
// gives up waiting for MIDI sync): the program stays open, and a later
// playback the user starts does not close it when it ends.
TEST_F(Transport, APlayedFileThatDoesNotStartLeavesTheProgramOpenAfterLaterPlayback)
{
    AddTrack(1, 0, {TestNote(0, 60, 10)});
    CountingFrame frame;
    ASSERT_NE(nullptr, frame.Window());
    g_closes = 0;
    ChangeCounter = 0;
    g_bPlayAndExit = 1;
    m_song->SetClockSource(CSeq::ClockMidiSync);
    // Escape waits in the queue: the start's wait for sync gives up at once.
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_EQ(0, PlaySong());
    EXPECT_EQ(0, g_bPlayAndExit);

    m_song->SetClockSource(CSeq::ClockInternal);
    m_song->SetNow(0);
    ASSERT_EQ(1, PlaySong());
    ASSERT_TRUE(IdleUntil([] { return !g_bPlaying; }));
    EXPECT_EQ(0, g_closes) << "the program closed at the end of a playback the user started";
    g_bPlayAndExit = 0;
}

TEST_F(Transport, PanicSendsExactlyItsMessagesToEveryOpenPort)
{
    CMidiOutDevPtrList* devices = SeqGetTheMidiOutDevices();
    ASSERT_NE(nullptr, devices);
    int captureOpen = 0;
    for (int d = 0; d < devices->GetCount(); ++d)
        if (devices->GetAt(d)->IsOpen() && std::string(devices->GetAt(d)->GetName()).find("VLW Capture") == 0)
            ++captureOpen;
    ASSERT_EQ(2, captureOpen);

    const DWORD kResets[9] = {0x4000E0, 0x0001B0, 0x7F07B0, 0x400AB0, 0x0040B0,
                              0x0042B0, 0x0043B0, 0x0079B0, 0x007BB0};
    for (int strength : {0, 1})
    {
        PutIniInt(nullptr, "PanicStrength", strength);
        m_first->Clear();
        m_second->Clear();
        s_status.clear();
        Panic();
        std::vector<DWORD> expected;
        if (strength)
            for (DWORD note = 0; note < 128; ++note)
                for (DWORD chan = 0; chan < 16; ++chan)
                    expected.push_back(0x80 | chan | note << 8);
        for (DWORD reset : kResets)
            for (DWORD chan = 0; chan < 16; ++chan)
                expected.push_back(reset | chan);
        for (const auto* port : {m_first.get(), m_second.get()})
        {
            std::vector<DWORD> got;
            for (const auto& t : Shorts(*port))
                got.push_back(t.message);
            EXPECT_EQ(expected, got) << "strength " << strength;
        }
        ASSERT_FALSE(s_status.empty());
        EXPECT_EQ("", s_status.back()) << "the status line is cleared";
        if (strength)
        {
            EXPECT_EQ("Panic: Sending Note Off Messages...", s_status.front());
        }
        EXPECT_NE(s_status.end(),
                  std::find(s_status.begin(), s_status.end(), std::string("Panic: Wheels, Pedals, Controllers...")));
    }

    // Without a loop take to drop, Reject Loop Take only beeps.
    s_status.clear();
    RejectLoopTake();
    EXPECT_TRUE(s_status.empty());
}

} // namespace
