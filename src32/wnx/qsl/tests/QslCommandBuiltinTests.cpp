// The built-ins whose work another part of the program does, called with
// arguments on a song: the event filter narrowing the selection a walk
// visits, GoTo Search, Track Clone and the five Settings dialogs filled
// from the arguments without being shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "seqeng/model/song/SeqProps.h"
#include "seqeng/realtime/echo/MidiEcho.h"
#include "seqeng/realtime/metronome/Metronome.h"
#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/qsl/tests/QslSongFixture.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/views/tests/TrackSourceView.h"

namespace {

class QslCommandBuiltins : public QslSongFixture
{
protected:
    void SetUp() override
    {
        QslSongFixture::SetUp();
        ResetEventFilters(-1, 1);
        fill({note(0, 60, 100), note(480, 62, 80), twoByte(CEvent::Control, 960, 7, 100)});
        m_previousCurrent = CurrentTrackNumber;
        CurrentTrackNumber = [] { return 1; };
    }
    void TearDown() override
    {
        CurrentTrackNumber = m_previousCurrent;
        ResetEventFilters(-1, 1);
        QslSongFixture::TearDown();
    }

    int (*m_previousCurrent)() = nullptr;
};

TEST_F(QslCommandBuiltins, TheFilterEntriesNarrowTheSelectionThatAWalkThenVisits)
{
    // Notes only, and of them the keys 62 and up.
    EXPECT_EQ("NIL", run("(do (ResetFilter 0 0) (SetFilterKind 0 NOTE 1) (SetFilterRange 0 0 1 62 127))"))
        << lastBox();
    EXPECT_EQ("0 ", run("0\n(= Event.Chan 5)")) << lastBox();
    EXPECT_EQ((std::vector<std::string>{"0 NOTE 0 60 100 120", "480 NOTE 5 62 80 120", "960 CONTROL 0 7 100 0"}),
              events());
}

TEST_F(QslCommandBuiltins, GotoSearchWithAnArgumentSearchesFromNowWithoutItsDialog)
{
    // The active view names the track the search looks in.
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(::GetModuleHandleA(nullptr), "QslSearchedTracks", &wc))
    {
        wc.lpfnWndProc = SourceProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "QslSearchedTracks";
        ::RegisterClassA(&wc);
    }
    TrackSourceView view;
    view.tracks = {m_track};
    SourceView() = &view;
    view.window = ::CreateWindowA("QslSearchedTracks", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    HWND const active = ActiveViewWindow;
    ActiveViewWindow = view.window;
    m_frame->m_song->SetNow(0);
    const std::string found = run("(do (ResetFilter 1 0) (SetFilterKind 1 CONTROL 1) (GotoSearch 1))");
    ActiveViewWindow = active;
    ::DestroyWindow(view.window);
    SourceView() = nullptr;
    EXPECT_EQ("1 ", found) << lastBox();
    EXPECT_EQ(960, m_frame->m_song->GetNow());
    // Search Next takes no arguments: with one it is a wrong call.
    EXPECT_EQ("#ERROR#", run("(GotoSearchNext 1)"));
    EXPECT_EQ("QSL Error 003:\n  Wrong number of arguments", lastBox());
}

TEST_F(QslCommandBuiltins, TrackCloneFillsTheCloneDialogsFieldsAndClonesTheCurrentTrack)
{
    EXPECT_EQ("NIL", run("(TrackClone 1 1 4)")) << lastBox();
    const CTrack* clone = LookupTrack(m_frame->m_song, 3);
    ASSERT_NE(nullptr, clone);
    long events = 0;
    for (int s = 0; s < clone->GetStreams()->GetCount(); ++s)
        events += clone->GetStreams()->GetAt(s)->GetLength();
    EXPECT_EQ(3, events);
    EXPECT_EQ("#ERROR#", run("(TrackClone 1 1)"));
    EXPECT_EQ("QSL Error 003:\n  Wrong number of arguments", lastBox());
}

TEST_F(QslCommandBuiltins, TheSettingsEntriesApplyTheirArgumentsWithoutADialog)
{
    EXPECT_EQ("NIL", run("(SettingsMidiIn 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 1)")) << lastBox();
    EXPECT_EQ(0x8003, m_frame->m_song->GetInputProps()->m_nChannelMask);
    EXPECT_EQ("NIL", run("(SettingsRecordFilter 1 0 0 1 0 0)")) << lastBox();
    EXPECT_EQ(0x13, m_frame->m_song->GetInputProps()->m_nEventMask);
    // Two calls each, so that neither could match what the song held.
    CSeq* const song = m_frame->m_song;
    const int ticksPerClock = std::max(1, song->GetPPQDiv24());
    const struct
    {
        const char* call;
        // playback, recording, accent, count-in, port, channel, other key and
        // velocity, clocks, PC speaker, MIDI note, first key and velocity
        std::vector<int> metronome;
    } metronomeCalls[] = {
        {"(SettingsMetronome 0 1 0 2 1 3 40 70 120 0 1 44 80)", {0, 1, 0, 2, 0, 2, 40, 70, 120, 0, 1, 44, 80}},
        {"(SettingsMetronome 1 0 1 1 1 10 42 64 240 1 0 37 100)", {1, 0, 1, 1, 0, 9, 42, 64, 240, 1, 0, 37, 100}},
    };
    for (const auto& c : metronomeCalls)
    {
        EXPECT_EQ("NIL", run(c.call)) << lastBox();
        const CMetronome* m = song->GetMetronome();
        const std::vector<int> applied = {m->GetIsOnDuringPlay(), m->GetIsOnDuringRec(),   m->GetAccentFirstBeat(),
                                          m->GetCountInMeasures(), m->GetPort(),           m->GetChan(),
                                          m->GetMidiLoKey(),       m->GetMidiLoVel(),      m->GetMidiDurF8() * ticksPerClock,
                                          m->GetUsePCSpeaker(),    m->GetUseMIDI(),        m->GetMidiHiKey(),
                                          m->GetMidiHiVel()};
        EXPECT_EQ(c.metronome, applied) << c.call;
    }
    const struct
    {
        const char* call;
        // clock, start never continue, song position, locate delay, zero
        // controllers, searchback
        std::vector<int> output;
    } outputCalls[] = {
        {"(SettingsMidiOut 1 1 1 5 0 1)", {1, 1, 1, 5, 0, 1}},
        {"(SettingsMidiOut 0 0 1 9 1 0)", {0, 0, 1, 9, 1, 0}},
    };
    const int syncPort = song->GetOutputProps()->m_nSyncPort;
    for (const auto& c : outputCalls)
    {
        EXPECT_EQ("NIL", run(c.call)) << lastBox();
        const CSeqOutputProps& o = *song->GetOutputProps();
        EXPECT_EQ(c.output, (std::vector<int>{o.m_bSendMidiSync, o.m_bStartNeverContinue, o.m_bSendSongPosition,
                                               o.m_nLocateDelay, o.m_bZeroCtrlsOnStop, o.m_bSearchback}))
            << c.call;
        // Six values leave the sync port as it was.
        EXPECT_EQ(syncPort, o.m_nSyncPort) << c.call;
    }
    const struct
    {
        const char* call;
        // mode, port, channel, key and velocity offsets, local-on port
        std::vector<int> echo;
    } echoCalls[] = {
        {"(SettingsMidiThru 1 1 0 3 -4 0)", {1, 0, -1, 3, -4, -1}},
        {"(SettingsMidiThru 1 1 5 -7 12 0)", {1, 0, 4, -7, 12, -1}},
    };
    for (const auto& c : echoCalls)
    {
        EXPECT_EQ("NIL", run(c.call)) << lastBox();
        const CMidiEcho* e = song->GetMidiEcho();
        EXPECT_EQ(c.echo, (std::vector<int>{static_cast<int>(e->GetMode()), e->GetPort(), e->GetChan(),
                                             e->GetKeyPlus(), e->GetVelPlus(), CMidiEcho::GetLocalOnPort()}))
            << c.call;
    }
    EXPECT_EQ("#ERROR#", run("(SettingsMidiIn 1 1)"));
    EXPECT_EQ("QSL Error 003:\n  Wrong number of arguments", lastBox());
    EXPECT_EQ("#ERROR#", run("(SettingsRecordFilter \"a\" 0 0 1 0 0)"));
    EXPECT_EQ("QSL Error 010:\n  Types do not match", lastBox());
}

} // namespace
