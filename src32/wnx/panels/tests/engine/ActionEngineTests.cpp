// Panel actions through the real engine: a widget's move sends its events
// through the program's panel host and the engine's output ports, read at
// the port driver's capture port.
#include "seqeng/tests/CapturePortEngine.h"

#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/host/PanelHostShell.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/Variable.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

using capture_engine::CapturePortEngine;
using capture_engine::PlayStateAnswers;
using capture_engine::Shorts;
using capture_engine::Sysex;

namespace {

// Drives widgets of a real panel and reads the MIDI that arrives at captured port 0. The fixture
// puts its own song and the shell's panel host into the program's globals, adds one track on port
// 0, and creates the panel last. A test compiles an action into a widget with Widget(), empties
// the capture with ClearPorts(), calls SetValue() and compares the captured short or
// system-exclusive messages. Short messages are compared as packed words, status in the low byte
// and the data bytes above it, so Msg(0xB0, 7, 100) is 0x6407B0. Teardown runs in the opposite
// order, because the panel must go before its host and song.
DWORD Msg(DWORD status, DWORD data1, DWORD data2 = 0)
{
    return status | (data1 << 8) | (data2 << 16);
}

class PanelActionEngine : public CapturePortEngine
{
protected:
    void SetUp() override
    {
        CapturePortEngine::SetUp();
        // Both globals are saved before anything below replaces them; TearDown puts these values
        // back.
        oldHost = GetPanelHost();
        oldSong = CurrentSeq;
        song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        CurrentSeq = song;
        PlayStateAnswers::Song() = song;
        CTrack* track = CTrack::Create(song, 0);
        ASSERT_NE(nullptr, track);
        CStream::Create(track, 1, CStream::RecordInTrack);
        track->SetPort(0);
        // The track keeps its events' channels (a channel would force them).
        track->SetChan(-1);
        InstallShellPanelHost();
        panel.reset(new CPanelModel);
        // Comes last, so a test starts with an empty capture whatever the setup itself sent.
        ClearPorts();
    }
    void TearDown() override
    {
        // The panel goes first, while the host is still installed and the song still exists. The
        // song is destroyed only after both globals have stopped pointing to it.
        panel.reset();
        SetPanelHost(oldHost);
        PlayStateAnswers::Song() = nullptr;
        CurrentSeq = oldSong;
        CSeq::Destroy(song);
        CapturePortEngine::TearDown();
    }
    // Makes a slider on the fixture's track whose value is the alias V, so a text containing V
    // sends whatever SetValue() stores. The last two Compile arguments, the command and the track
    // parameter, are 0 here; a test that needs another one compiles the action again.
    CWidget* Widget(int kind, const char* channel, const char* data1, const char* data2)
    {
        CWidget* widget = CreateWidgetOfKind(WidgetSlider, panel.get(), panel->GetRootCluster());
        // One range wide enough for every kind in these tests: the wheel goes down to -8192 and a
        // 14-bit value up to 16383.
        widget->low = -8192;
        widget->high = 16383;
        // Track numbers on a widget count from 1, so this is the track created at index 0.
        widget->SetTrackNumber(1);
        EXPECT_EQ(CAction::CompileOk, widget->mainAction.Compile(kind, channel, data1, data2, 0, 0));
        widget->SetValueFormula("V");
        return widget;
    }

    CSeq* song = nullptr;
    std::unique_ptr<CPanelModel> panel;

private:
    PanelHost oldHost;
    CSeq* oldSong = nullptr;
};

// One row of the channel table: the action's texts, the value to set, and the exact messages
// expected, in sending order. A null text means the action is compiled without it.
struct EngineCase
{
    const char* name;
    int kind;
    const char* channel;
    const char* data1;
    const char* data2;
    int value;
    std::vector<DWORD> expected;
};

TEST_F(PanelActionEngine, EachChannelKindReachesTheTracksPort)
{
    // Channel texts count from 1, so "2" gives 0xB1. Values above seven bits are split into high
    // and low parts: NRPN 300 is 2 * 128 + 44 and its value 1000 is 7 * 128 + 104, while the RPN
    // value 8192 is 64 * 128 + 0. The wheel sends its low part first, so centre is 0, 64.
    const std::vector<EngineCase> cases = {
        {"controller without a channel text", ActionControl, nullptr, "7", "V", 100, {Msg(0xB0, 7, 100)}},
        {"controller clamped", ActionControl, "2", "300", "V", 500, {Msg(0xB1, 127, 127)}},
        {"note", ActionNote, "1", "60", "V", 90, {Msg(0x90, 60, 90)}},
        {"key aftertouch", ActionKeyAft, "1", "61", "V", 33, {Msg(0xA0, 61, 33)}},
        {"channel aftertouch", ActionChanAft, "1", "V", nullptr, 44, {Msg(0xD0, 44)}},
        {"wheel 0 is its centre", ActionWheel, "1", "V", nullptr, 0, {Msg(0xE0, 0, 64)}},
        {"wheel at its low end", ActionWheel, "1", "V", nullptr, -8192, {Msg(0xE0, 0, 0)}},
        {"RPN", ActionRpn, "1", "0", "V", 8192, {Msg(0xB0, 101, 0), Msg(0xB0, 100, 0), Msg(0xB0, 6, 0x40), Msg(0xB0, 38, 0)}},
        {"NRPN", ActionNrpn, "10", "300", "V", 1000,
         {Msg(0xB9, 99, 2), Msg(0xB9, 98, 44), Msg(0xB9, 6, 7), Msg(0xB9, 38, 104)}},
    };
    for (const EngineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CWidget* widget = Widget(c.kind, c.channel, c.data1, c.data2);
        // Stores a value that differs from the case's, so that SetValue() below is a real change
        // even for the row that sets 0.
        widget->StoreValueRaw(c.value == 1 ? 2 : 1);
        ClearPorts();
        widget->SetValue(c.value, 1, nullptr, 0);
        EXPECT_EQ(c.expected, Shorts(Port(0)));
        // All rows share one panel and the name V, so each widget is removed before the next is
        // made.
        delete widget;
    }
}

// Checksum_5 covers the bytes from index 5 up to itself: 0x40 + 0x00 + 0x7F + 0x00 is 0xBF, and
// the seven-bit value that brings the sum to a multiple of 128 is 0x41.
TEST_F(PanelActionEngine, SystemExclusiveTemplatesSendTheirMessages)
{
    CWidget* checksum = Widget(ActionSysx, nullptr, "0xF0 0x41 0x10 0x42 0x12 0x40 0x00 V 0x00 Checksum_5 0xF7", nullptr);
    checksum->SetValue(0x7F, 1, nullptr, 0);
    auto packets = Sysex(Port(0));
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}), packets[0].data);
    delete checksum;

    // An 0xF7 inside the template ends a message, so this one text must leave as two packets.
    CWidget* two = Widget(ActionSysx, nullptr, "0xF0 0x01 0xF7 0xF0 V 0xF7", nullptr);
    ClearPorts();
    two->SetValue(5, 1, nullptr, 0);
    packets = Sysex(Port(0));
    ASSERT_EQ(2u, packets.size());
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 0x01, 0xF7}), packets[0].data);
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 0x05, 0xF7}), packets[1].data);
    delete two;

    // 0xF0 and 255 values make 256 bytes, one more than a template may send.
    std::string longText = "0xF0";
    for (int i = 0; i < 255; ++i)
        longText += " V";
    CWidget* tooLong = Widget(ActionSysx, nullptr, longText.c_str(), nullptr);
    ClearPorts();
    tooLong->SetValue(6, 1, nullptr, 0);
    EXPECT_TRUE(Sysex(Port(0)).empty());
}

TEST_F(PanelActionEngine, ABankReferenceSendsItsBank)
{
    CSysxBank* bank = CSysxBank::Create(song, 5);
    ASSERT_NE(nullptr, bank);
    ASSERT_EQ(CSysxBank::TextOk, bank->SetDataFromText("F0 7E 7F 09 01 F7", nullptr));
    // The bank has a port of its own; it is set to the one the test reads.
    bank->SetPort(0);
    CWidget* widget = Widget(ActionSysxBank, nullptr, "V", nullptr);
    ClearPorts();
    // The value picks the bank by number, so 5 must equal the number given to Create() above.
    widget->SetValue(5, 1, nullptr, 0);
    const auto packets = Sysex(Port(0));
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), packets[0].data);
}

TEST_F(PanelActionEngine, AScriptActionRunsWithItsWidgetsValueAndTheScriptsChangeMovesTheWidget)
{
    PrepareQslLanguage();
    // The script sends before it lowers V, so the port gets 100 and the alias ends at 99. The
    // exact comparison below also shows that the script's own change sends no second message.
    CWidget* fader = Widget(ActionScript, nullptr, "(do (sendMIDI 0 0 CONTROL 7 V) (= V (- V 1)))", nullptr);
    // A meter showing the same alias.
    CWidget* meter = CreateWidgetOfKind(WidgetMeter, panel.get(), panel->GetRootCluster());
    meter->low = 0;
    meter->high = 127;
    meter->SetValueFormula("V");
    ClearPorts();
    fader->SetValue(100, 1, nullptr, 0);
    EXPECT_EQ(std::vector<DWORD>{Msg(0xB0, 7, 100)}, Shorts(Port(0)));
    // The script's change comes back into the alias and what shows it.
    EXPECT_EQ(99, fader->GetValueVariable()->GetValue());
    EXPECT_EQ(99, meter->GetValueRaw());
    // Without an alias the script runs alone.
    CWidget* button = CreateWidgetOfKind(WidgetButton, panel.get(), panel->GetRootCluster());
    button->SetTrackNumber(1);
    // The script's channel argument counts from 0, unlike a channel text, so 1 gives 0xB1.
    button->mainAction.Compile(ActionScript, nullptr, "(sendMIDI 0 1 CONTROL 10 64)", nullptr, 0, 0);
    ClearPorts();
    button->SetValue(1, 1, nullptr, 0);
    EXPECT_EQ(std::vector<DWORD>{Msg(0xB1, 10, 64)}, Shorts(Port(0)));
    // The script hooks are global, and this fixture's own TearDown leaves them alone. The checks
    // above are EXPECTs, so a failed one still gets here.
    qsl::SetQslHost(nullptr);
    ::EvalQslText = EvalQslTextNotAvailable;
    ::IsQslRunning = IsQslRunningNever;
}

TEST_F(PanelActionEngine, TrackParametersChangeTheTrackAndADeletedTrackSendsNothing)
{
    CWidget* mute = Widget(ActionTrackParameter, nullptr, nullptr, "V");
    // Widget() compiled the action with parameter 0; compiling again puts the wanted parameter in
    // its place.
    mute->mainAction.Compile(ActionTrackParameter, nullptr, nullptr, "V", 0, TrackParamMute);
    mute->SetValue(1, 1, nullptr, 0);
    CTrack* track = nullptr;
    ASSERT_TRUE(song->GetTracks()->Lookup(0, &track));
    EXPECT_EQ(1, track->GetIsMute());
    CWidget* vel = Widget(ActionTrackParameter, nullptr, nullptr, "W");
    vel->mainAction.Compile(ActionTrackParameter, nullptr, nullptr, "W", 0, TrackParamVelPlus);
    vel->SetValueFormula("W");
    vel->SetValue(-12, 1, nullptr, 0);
    EXPECT_EQ(-12, track->GetVelPlus());

    CWidget* cc = Widget(ActionControl, "1", "7", "X");
    CTrack::Destroy(track);
    // Marks the widget available after its track is gone, so an unavailable widget cannot be the
    // reason for the silence. The track pointer must not be used from here on.
    cc->SetAvailableRaw(1);
    ClearPorts();
    cc->SetValue(9, 1, nullptr, 0);
    EXPECT_TRUE(Shorts(Port(0)).empty());
}

} // namespace
