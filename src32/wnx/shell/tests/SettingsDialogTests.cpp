// The settings dialogs on the real engine: each dialog driven on the test's
// thread (a thread timer runs the steps inside its modal loop) and each
// script form called with argument vectors; then the metronome's clicks
// and the echo of injected notes, heard at the port driver's capture ports
// as the settings say.
#include "src32/wnx/shell/tests/TransportSupport.h"
#include "src32/wnx/shell/tests/DialogScript.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/sysx/SysxRecorder.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"
#include "src32/wnx/shell/transport/RecordOptions.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"
#include "src32/wnx/shell/values/ValueSong.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// A script call: the built-in, then the values.
CScriptArgVector Call(std::vector<long> values)
{
    // Slot 0 holds an empty value in the place of the built-in, so the caller's values start at
    // index 1. The list {1, 0} becomes three items, and an empty list still gives one.
    std::vector<ScriptValue> items{ScriptValue()};
    for (long v : values)
        items.push_back(ScriptValue::OfNumber(v));
    return CScriptArgVector(std::move(items));
}

template <class Operation> ScriptValue RunScript(Operation operation, std::vector<long> values)
{
    // The vector is held in a named local so that it outlives the call, which takes its arguments
    // by reference. The count is asked of the vector itself, so the two cannot disagree. An error
    // thrown by the operation passes through to the caller.
    const CScriptArgVector args = Call(values);
    return operation(args.GetCount(), args);
}

// The error a script call raises, 0 for none.
template <class Operation> int ScriptError(Operation operation, std::vector<long> values)
{
    // Only a CScriptError is turned into a number; any other exception leaves the function and
    // fails the test. The value the operation returns is dropped, so use this where the error code
    // alone matters.
    try
    {
        RunScript(operation, values);
    }
    catch (const CScriptError& e)
    {
        return e.GetCode();
    }
    return 0;
}

bool Enabled(HWND dialog, int id)
{
    // An id the dialog does not have gives a null window, which reads as disabled here.
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

std::string ItemText(HWND dialog, int id)
{
    const int length = ::GetWindowTextLengthA(::GetDlgItem(dialog, id));
    // One character more than the text, because the call below counts the terminating null in its
    // limit and writes it. The resize then cuts it off: a text of length 2 uses a buffer of 3 and
    // comes back with 2 characters, an empty one comes back empty.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::GetDlgItemTextA(dialog, id, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Stands in for a mouse click: it sets the button's check state itself, then has
// DialogScript::Command pass the id to the dialog. A plain push button has no check state, so for
// it only the command remains.
void Click(HWND dialog, int id)
{
    HWND button = ::GetDlgItem(dialog, id);
    // The button type sits in the low style bits as a number, not as separate flags, so it has to
    // be masked out and compared as a whole.
    const LONG style = ::GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
    // A radio button is set and not flipped, so clicking it again leaves it on. A check box flips,
    // so two clicks bring it back to where it was; the MIDI Output test counts on that.
    if (style == BS_AUTORADIOBUTTON || style == BS_RADIOBUTTON)
        ::SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
    else if (style == BS_AUTOCHECKBOX || style == BS_CHECKBOX)
        ::SendMessageA(button, BM_SETCHECK,
                       ::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    // The command comes after the new check state, so a handler that reads the button sees it as
    // it stands after the click.
    DialogScript::Command(dialog, id);
}

void Shot(HWND dialog, const wchar_t* name)
{
    // An empty result means that no picture was saved. The failure is recorded without ending the
    // calling step, which still goes on to close its dialog.
    EXPECT_FALSE(vlwtest::SaveWindowShot(dialog, name).empty()) << "screenshot";
}

// Common ground for the dialog, script and playback tests. SetUp fixes the song's resolution,
// gathers error boxes into a list and notes the engine settings that live outside the song;
// TearDown puts those settings back, so that one test's choices do not reach the next.
class SettingsFixture : public TransportFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because the lines below already work on its m_song.
        TransportFixture::SetUp();
        // The expected numbers in these tests rest on 480 ticks a quarter: 20 ticks a MIDI clock
        // and 1920 ticks a measure of four beats. A test that needs another resolution sets it
        // before its first call.
        m_song->SetPPQ(480);
        SetValueSong(m_song);
        // The list is static and outlives a test, so errors of an earlier one would still be in
        // it.
        s_errors.clear();
        m_oldErrorBox = GetShellHooks().errorBoxId;
        // The hook is a plain function pointer, so the lambda can capture nothing and the list it
        // fills has to be static. Replacing the box also keeps a refused OK from opening a second
        // modal window that no step would answer.
        GetShellHooks().errorBoxId = [](HWND, int id) { s_errors.push_back(id); };
        g_bAutoPunch = g_bReplaceMode = 0;
        m_sysxEnabled = CSysxRecorder::GetIsEnabled();
        m_sysxBuffers = CSysxRecorder::GetBuffersDesired();
        m_localOn = CMidiEcho::GetLocalOnPort();
        char text[16] = "";
        // The call returns the number of characters it copied, and the default is empty, so 0
        // means that the key is missing or has no value. TearDown needs to tell this apart from a
        // stored port, which the engine's getter alone does not show.
        m_localOnWritten = ::GetPrivateProfileStringA("Options", "LocalOnPort", "", text, sizeof text,
                                                      SeqGetOptionsPath()) > 0;
    }
    void TearDown() override
    {
        // These are static settings of the recorder, not fields of the song, so they would
        // otherwise stay changed after the song is gone.
        CSysxRecorder::SetIsEnabled(m_sysxEnabled);
        CSysxRecorder::SetBuffersDesired(m_sysxBuffers);
        // The local-on port is an engine option in the shared options
        // file: put it back as it was, or leave no key where there was none.
        CMidiEcho::SetLocalOnPort(m_localOn);
        // A null value deletes the key. This has to follow the setter above, or the setter could
        // bring the key back.
        if (!m_localOnWritten)
            ::WritePrivateProfileStringA("Options", "LocalOnPort", nullptr, SeqGetOptionsPath());
        g_bAutoPunch = g_bReplaceMode = 0;
        GetShellHooks().errorBoxId = m_oldErrorBox;
        // Only the Recording Mode test sets this hook. It is cleared here and not there, so that
        // it goes away even when that test ends early on a failed assertion.
        GetShellHooks().selectionTimes = nullptr;
        // The value code must let go of the song before the base's TearDown runs, since the song
        // belongs to the base fixture.
        SetValueSong(nullptr);
        TransportFixture::TearDown();
    }

    // Runs a dialog through its steps; false when the script stalled.
    static bool Drive(const std::function<void()>& open, std::vector<DialogScript::Step> steps, size_t* done)
    {
        // The script must exist before open() is called, because open() comes back only once the
        // modal dialog has closed and the steps run in between. The last step therefore has to
        // close the dialog. The steps may capture the test's locals by reference, as they run
        // while the test is still waiting in this call.
        DialogScript script(std::move(steps));
        open();
        *done = script.Done();
        return !script.Stalled();
    }

    static inline std::vector<int> s_errors;
    void (*m_oldErrorBox)(HWND, int) = nullptr;
    BOOL m_sysxEnabled = FALSE;
    int m_sysxBuffers = 0;
    int m_localOn = -1;
    // True when the options file held a local-on port before the test.
    bool m_localOnWritten = false;
};

using SettingsDialogs = SettingsFixture;
using SettingsScripts = SettingsFixture;
using SettingsPlay = SettingsFixture;

// ---- Metronome ----

TEST_F(SettingsDialogs, MetronomeDurationFiftyAt480StoresTwoClocksAndShowsForty)
{
    // One MIDI clock is 480 / 24 = 20 ticks. The 50 ticks typed below hold two whole clocks, so 2
    // is stored and the 10 ticks left over are lost; the next opening shows 2 * 20 = 40.
    ASSERT_EQ(20, m_song->GetPPQDiv24());
    size_t done = 0;
    ASSERT_TRUE(Drive([] { ShowSettingsDialog(SettingsMetronome); },
                      {{"Metronome",
                        [](HWND d) {
                            Shot(d, L"settings-metronome");
                            ::SetDlgItemTextA(d, IDC_METRO_DURATION, "50");
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    EXPECT_EQ(1u, done);
    EXPECT_EQ(2, m_song->GetMetronome()->GetMidiDurF8());
    EXPECT_EQ(1u, ChangeCounter);

    // The second opening checks both directions: the field is rebuilt from the stored clocks, and
    // the 100 typed afterwards (5 clocks) must not arrive, because the dialog is cancelled.
    std::string shown;
    ASSERT_TRUE(Drive([] { ShowSettingsDialog(SettingsMetronome); },
                      {{"Metronome",
                        [&](HWND d) {
                            shown = ItemText(d, IDC_METRO_DURATION);
                            ::SetDlgItemTextA(d, IDC_METRO_DURATION, "100");
                            DialogScript::Command(d, IDCANCEL);
                        }}},
                      &done));
    EXPECT_EQ("40", shown);
    EXPECT_EQ(2, m_song->GetMetronome()->GetMidiDurF8()) << "Cancel applies nothing";
    EXPECT_EQ(1u, ChangeCounter);
}

// One script call and the full metronome state expected after it. Values are as a script gives
// them, with port and channel counted from 1 and the length in ticks; the stored ones count from 0
// and hold the length in clocks.
struct MetronomeCall
{
    const char* name;
    std::vector<long> values;
    // Stored: play, rec, accent, count-in, port, chan, lo key, lo vel,
    // clocks, speaker, midi, hi key, hi vel.
    std::vector<int> stored;
};

// The parameter interface is added on its own because SettingsFixture already is a test class;
// testing::TestWithParam would bring in a second test base.
class MetronomeScripts : public SettingsFixture, public testing::WithParamInterface<MetronomeCall>
{
};

std::vector<int> MetronomeState(const CMetronome* m)
{
    // The order has to match the one described at MetronomeCall::stored. Comparing a single vector
    // makes a failure print the whole state and not just the first field that differs.
    return {m->GetIsOnDuringPlay(), m->GetIsOnDuringRec(), m->GetAccentFirstBeat(), m->GetCountInMeasures(),
            m->GetPort(),           m->GetChan(),          m->GetMidiLoKey(),       m->GetMidiLoVel(),
            m->GetMidiDurF8(),      m->GetUsePCSpeaker(),  m->GetUseMIDI(),         m->GetMidiHiKey(),
            m->GetMidiHiVel()};
}

TEST_P(MetronomeScripts, FillsTheTableAndAppliesIt)
{
    const MetronomeCall& c = GetParam();
    // A full call first, so that a call of another count has a table to
    // apply.
    RunScript(SettingsMetronome, {0, 1, 0, 2, 2, 3, 40, 70, 60, 0, 1, 44, 80});
    // TenValues traced: port 1 and channel 10 are stored as 0 and 9, and 100 ticks as 100 / 20 = 5
    // clocks. MIDI is on because playback is on, and key 37 with velocity 90 serves for the first
    // beat too.
    EXPECT_EQ(0, ScriptError(SettingsMetronome, c.values));
    EXPECT_EQ(c.stored, MetronomeState(m_song->GetMetronome()));
}

// The last case expects the state of the full call made in the test body: port 2 and channel 3 as
// 1 and 2, and 60 ticks as 3 clocks. Its own three ones must leave no trace. The names become part
// of the test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Calls, MetronomeScripts,
    testing::Values(
        // Ten values: the MIDI note follows playback or recording, the
        // first beat takes the other beats' key and velocity.
        MetronomeCall{"TenValues", {1, 0, 1, 4, 1, 10, 37, 90, 100, 0}, {1, 0, 1, 4, 0, 9, 37, 90, 5, 0, 1, 37, 90}},
        MetronomeCall{"TenValuesBothOff", {0, 0, 1, 0, 2, 1, 50, 60, 40, 1}, {0, 0, 1, 0, 1, 0, 50, 60, 2, 1, 0, 50, 60}},
        MetronomeCall{"ThirteenValues",
                      {1, 1, 0, 16, 2, 16, 38, 91, 480, 0, 1, 39, 127},
                      {1, 1, 0, 16, 1, 15, 38, 91, 24, 0, 1, 39, 127}},
        // Any other count applies the table as the last call left it.
        MetronomeCall{"OtherCount", {1, 1, 1}, {0, 1, 0, 2, 1, 2, 40, 70, 3, 0, 1, 44, 80}}),
    [](const testing::TestParamInfo<MetronomeCall>& info) { return std::string(info.param.name); });

// ---- Type Filter ----

struct FilterCase
{
    const char* name;
    bool checked;
    // The event mask expected in the song's input properties after OK.
    int mask;
};

class TypeFilterDialog : public SettingsFixture, public testing::WithParamInterface<FilterCase>
{
};

TEST_P(TypeFilterDialog, TheBoxesGiveTheMask)
{
    const FilterCase& c = GetParam();
    size_t done = 0;
    ASSERT_TRUE(Drive([] { ShowSettingsDialog(SettingsRecordFilter); },
                      {{"Type Filter",
                        [&](HWND d) {
                            // Only one of the two cases takes the picture, since both would save
                            // under the same name.
                            if (c.checked)
                                Shot(d, L"settings-type-filter");
                            // The loop needs the box ids to be consecutive from the note box to
                            // the sysx box.
                            for (int id = IDC_FILTER_NOTE; id <= IDC_FILTER_SYSX; ++id)
                                ::CheckDlgButton(d, id, c.checked ? BST_CHECKED : BST_UNCHECKED);
                            ::SetDlgItemTextA(d, IDC_FILTER_BUFFERS, "6");
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    // With all boxes on, the seven low bits are set: 0x7F. The buffer count is stored in both
    // cases, so it does not depend on the sysx box.
    EXPECT_EQ(c.mask, m_song->GetInputProps()->m_nEventMask);
    EXPECT_EQ(c.checked ? TRUE : FALSE, CSysxRecorder::GetIsEnabled());
    EXPECT_EQ(6, CSysxRecorder::GetBuffersDesired());
}

INSTANTIATE_TEST_SUITE_P(Boxes, TypeFilterDialog,
                         testing::Values(FilterCase{"AllOff", false, 0}, FilterCase{"AllOn", true, 0x7F}),
                         [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsScripts, TypeFilterSixValuesTurnSysxOffWithTwoBuffersAndEightFillAll)
{
    // Both settings start away from what the six-value call leaves, so that the call has to change
    // them to pass.
    CSysxRecorder::SetIsEnabled(TRUE);
    CSysxRecorder::SetBuffersDesired(9);
    RunScript(SettingsRecordFilter, {1, 0, 0, 1, 0, 0});
    // The first value governs the two lowest bits, and the other five one bit each from bit 2 up.
    // Here the first and fourth are on: 0x03 + 0x10 = 0x13. The eight-value call below sets the
    // second, third, fifth and sixth: 0x04 + 0x08 + 0x20 + 0x40 = 0x6C. Its seventh value switches
    // sysx and its eighth is the buffer count.
    EXPECT_EQ(0x13, m_song->GetInputProps()->m_nEventMask);
    EXPECT_FALSE(CSysxRecorder::GetIsEnabled());
    EXPECT_EQ(2, CSysxRecorder::GetBuffersDesired());
    RunScript(SettingsRecordFilter, {0, 1, 1, 0, 1, 1, 1, 12});
    EXPECT_EQ(0x6C, m_song->GetInputProps()->m_nEventMask);
    EXPECT_TRUE(CSysxRecorder::GetIsEnabled());
    EXPECT_EQ(12, CSysxRecorder::GetBuffersDesired());
    EXPECT_EQ(14, ScriptError(SettingsRecordFilter, {0, 1, 1, 0, 1, 1, 1, 1})) << "at least two buffers";
}

// ---- MIDI Echo ----

TEST_F(SettingsDialogs, EchoMappingIsTheUsersOnlyInManualModeAndZeroesStoreMinusOne)
{
    // Starting in automatic mode lets the test pass through all three modes. Each click is judged
    // in the step that follows it: None must keep the fields off, Manual must turn them on.
    m_song->GetMidiEcho()->SetMode(CMidiEcho::ModeAuto);
    bool offInAuto = false, onInManual = false, offInNone = false;
    size_t done = 0;
    ASSERT_TRUE(Drive([] { ShowSettingsDialog(SettingsMidiThru); },
                      {{"MIDI Echo",
                        [&](HWND d) {
                            offInAuto = !Enabled(d, IDC_ECHO_PORT) && !Enabled(d, IDC_ECHO_CHANNEL) &&
                                        !Enabled(d, IDC_ECHO_KEY) && !Enabled(d, IDC_ECHO_VELOCITY);
                            Click(d, IDC_ECHO_NONE);
                        }},
                       {"MIDI Echo",
                        [&](HWND d) {
                            offInNone = !Enabled(d, IDC_ECHO_PORT);
                            Click(d, IDC_ECHO_MANUAL);
                        }},
                       {"MIDI Echo",
                        [&](HWND d) {
                            // The fields are filled only in this step, after Manual has enabled
                            // them.
                            onInManual = Enabled(d, IDC_ECHO_PORT) && Enabled(d, IDC_ECHO_CHANNEL) &&
                                         Enabled(d, IDC_ECHO_KEY) && Enabled(d, IDC_ECHO_VELOCITY) &&
                                         Enabled(d, IDC_ECHO_LOCAL_ON_PORT);
                            ::SetDlgItemTextA(d, IDC_ECHO_PORT, "2");
                            ::SetDlgItemTextA(d, IDC_ECHO_CHANNEL, "0");
                            ::SetDlgItemTextA(d, IDC_ECHO_KEY, "-12");
                            ::SetDlgItemTextA(d, IDC_ECHO_VELOCITY, "7");
                            ::SetDlgItemTextA(d, IDC_ECHO_LOCAL_ON_PORT, "0");
                            Shot(d, L"settings-midi-echo");
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    EXPECT_EQ(3u, done);
    EXPECT_TRUE(offInAuto);
    EXPECT_TRUE(offInNone);
    EXPECT_TRUE(onInManual);
    // The port typed as 2 is stored as 1, and the zeros for channel and local-on port as -1. The
    // key and velocity offsets are stored as typed, signs included.
    const CMidiEcho* echo = m_song->GetMidiEcho();
    EXPECT_EQ(CMidiEcho::ModeManual, echo->GetMode());
    EXPECT_EQ(1, echo->GetPort());
    EXPECT_EQ(-1, echo->GetChan());
    EXPECT_EQ(-12, echo->GetKeyPlus());
    EXPECT_EQ(7, echo->GetVelPlus());
    EXPECT_EQ(-1, CMidiEcho::GetLocalOnPort());
    EXPECT_EQ(0u, ChangeCounter) << "the echo is no change of the song";
}

TEST_F(SettingsScripts, EchoChannelZeroAndLocalOnPortZeroStoreMinusOneAndPortsAreBounded)
{
    // The values are mode, port, channel, key offset, velocity offset and local-on port. Port and
    // channel count from 1 and are stored one lower, so 0 becomes -1 and channel 16 becomes 15.
    RunScript(SettingsMidiThru, {1, 1, 0, 3, -4, 0});
    EXPECT_EQ(-1, m_song->GetMidiEcho()->GetChan());
    EXPECT_EQ(-1, CMidiEcho::GetLocalOnPort());
    RunScript(SettingsMidiThru, {1, 2, 16, 0, 0, 2});
    EXPECT_EQ(1, m_song->GetMidiEcho()->GetPort());
    EXPECT_EQ(15, m_song->GetMidiEcho()->GetChan());
    EXPECT_EQ(1, CMidiEcho::GetLocalOnPort());
    // Two output ports are configured.
    EXPECT_EQ(14, ScriptError(SettingsMidiThru, {1, 3, 1, 0, 0, 0}));
    // Here the echo port is in range and the local-on port is 3, which shows that each of the two
    // ports is checked by itself.
    EXPECT_EQ(14, ScriptError(SettingsMidiThru, {1, 1, 1, 0, 0, 3}));
}

// ---- Channel Filter ----

TEST_F(SettingsDialogs, ChannelFilterBoxesAreTheChannelMaskAndTheTypesStay)
{
    // The properties are copied, changed and set as a whole, so fields that the test does not name
    // keep their values.
    CSeqInputProps props = *m_song->GetInputProps();
    // Bit 0 is channel 1 and bit 15 is channel 16, so 0x8001 checks the first and last box.
    // Switching channel 1 off and channel 3 on gives 0x8000 + 0x0004 = 0x8004.
    props.m_nChannelMask = 0x8001;
    props.m_nEventMask = 0x1B;
    m_song->SetInputProps(props);
    bool shownFromMask = false;
    size_t done = 0;
    ASSERT_TRUE(Drive([] { ShowSettingsDialog(SettingsMidiIn); },
                      {{"Channel Filter",
                        [&](HWND d) {
                            // The sixteen box ids are consecutive, so a channel's box is the first
                            // id plus the channel less one.
                            shownFromMask = ::IsDlgButtonChecked(d, IDC_MIDIIN_CHANNEL_1) &&
                                            !::IsDlgButtonChecked(d, IDC_MIDIIN_CHANNEL_1 + 1) &&
                                            ::IsDlgButtonChecked(d, IDC_MIDIIN_CHANNEL_1 + 15);
                            Click(d, IDC_MIDIIN_CHANNEL_1);
                            Click(d, IDC_MIDIIN_CHANNEL_1 + 2);
                            Shot(d, L"settings-channel-filter");
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    EXPECT_TRUE(shownFromMask);
    EXPECT_EQ(0x8004, m_song->GetInputProps()->m_nChannelMask);
    EXPECT_EQ(0x1B, m_song->GetInputProps()->m_nEventMask);
    // Setting the properties directly at the start did not count as a change; only the dialog's OK
    // did.
    EXPECT_EQ(1u, ChangeCounter);

    // The script form takes one value per channel and replaces the whole mask: channels 1, 2 and
    // 16 give 0x0001 + 0x0002 + 0x8000 = 0x8003, and channel 3 from the dialog is gone.
    RunScript(SettingsMidiIn, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(0x8003, m_song->GetInputProps()->m_nChannelMask);
}

// ---- MIDI Output ----

TEST_F(SettingsDialogs, MidiOutputSyncOptionsFollowTheClockBoxAndTheDelayTheSppBox)
{
    // Clock and song position start off, so that the dialog opens with the dependent fields
    // disabled. The MMC switch starts on, because the test wants to see OK clear it.
    CSeqOutputProps props = *m_song->GetOutputProps();
    props.m_bSendMidiSync = 0;
    props.m_bSendSongPosition = 0;
    props.m_nSyncPort = 0;
    props.m_bMmcOn = 1;
    m_song->SetOutputProps(props);
    std::vector<bool> offAtStart, onWithClock;
    bool delayOnWithSpp = false, delayOffWithoutSpp = false;
    // These four fields depend on the clock box. The delay depends on the SPP box as well, which
    // the later steps check by themselves.
    const int syncIds[] = {IDC_MIDIOUT_START_ONLY, IDC_MIDIOUT_SPP, IDC_MIDIOUT_LOCATE_DELAY, IDC_MIDIOUT_SYNC_PORT};
    size_t done = 0;
    ASSERT_TRUE(Drive([] { ShowSettingsDialog(SettingsMidiOut); },
                      {{"MIDI Output",
                        [&](HWND d) {
                            // True stands for disabled in this list and for enabled in the next
                            // one, so that both are expected to be all true.
                            for (int id : syncIds)
                                offAtStart.push_back(!Enabled(d, id));
                            Click(d, IDC_MIDIOUT_CLOCK);
                        }},
                       {"MIDI Output",
                        [&](HWND d) {
                            // The clock box enables the delay along with the rest, although the
                            // SPP box is still unchecked. From the first click on the SPP box on,
                            // the delay follows that box.
                            for (int id : syncIds)
                                onWithClock.push_back(Enabled(d, id));
                            Click(d, IDC_MIDIOUT_SPP);
                        }},
                       {"MIDI Output",
                        [&](HWND d) {
                            delayOnWithSpp = Enabled(d, IDC_MIDIOUT_LOCATE_DELAY);
                            Click(d, IDC_MIDIOUT_SPP);
                        }},
                       {"MIDI Output",
                        [&](HWND d) {
                            delayOffWithoutSpp = !Enabled(d, IDC_MIDIOUT_LOCATE_DELAY);
                            // The third click on the SPP box leaves it checked, since it started
                            // unchecked: on, off, on. That is why the song position is expected to
                            // be on after OK.
                            Click(d, IDC_MIDIOUT_SPP);
                        }},
                       {"MIDI Output",
                        [&](HWND d) {
                            ::SetDlgItemTextA(d, IDC_MIDIOUT_LOCATE_DELAY, "36");
                            ::SetDlgItemTextA(d, IDC_MIDIOUT_SYNC_PORT, "2");
                            Shot(d, L"settings-midi-output");
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    EXPECT_EQ(5u, done);
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), offAtStart);
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), onWithClock);
    EXPECT_TRUE(delayOnWithSpp);
    EXPECT_TRUE(delayOffWithoutSpp);
    const CSeqOutputProps& out = *m_song->GetOutputProps();
    EXPECT_EQ(1, out.m_bSendMidiSync);
    EXPECT_EQ(1, out.m_bSendSongPosition);
    EXPECT_EQ(36, out.m_nLocateDelay);
    EXPECT_EQ(1, out.m_nSyncPort);
    EXPECT_EQ(0, out.m_bMmcOn) << "the eighth field is cleared";
}

TEST_F(SettingsScripts, MidiOutputSixAndEightValuesKeepTheSongsPortSevenSetIt)
{
    CSeqOutputProps props = *m_song->GetOutputProps();
    // Port 1 here is the stored number, the second port. It differs from what the seven-value call
    // sets, so a port that was kept can be told from one that was set.
    props.m_nSyncPort = 1;
    m_song->SetOutputProps(props);
    RunScript(SettingsMidiOut, {1, 1, 1, 5, 0, 1});
    EXPECT_EQ(1, m_song->GetOutputProps()->m_nSyncPort);
    EXPECT_EQ(5, m_song->GetOutputProps()->m_nLocateDelay);
    // The seventh value is the port, counted from 1, so 1 is stored as 0.
    RunScript(SettingsMidiOut, {1, 0, 0, 0, 1, 0, 1});
    EXPECT_EQ(0, m_song->GetOutputProps()->m_nSyncPort);
    EXPECT_EQ(1, m_song->GetOutputProps()->m_bZeroCtrlsOnStop);
    // With eight values the seventh is not read as a port: the 9 is neither stored nor refused,
    // and the port stays at 0. The fourth value is the locate delay, here 7.
    RunScript(SettingsMidiOut, {0, 0, 0, 7, 0, 0, 9, 1234});
    EXPECT_EQ(0, m_song->GetOutputProps()->m_nSyncPort) << "the port stays the song's";
    EXPECT_EQ(7, m_song->GetOutputProps()->m_nLocateDelay);
}

// ---- Wrong counts ----

struct CountCase
{
    const char* name;
    ScriptValue (*operation)(int, const IScriptArgs&);
    // How many values the script passes, without the slot for the built-in.
    int values;
};

class WrongCount : public SettingsFixture, public testing::WithParamInterface<CountCase>
{
};

TEST_P(WrongCount, IsScriptErrorThreeAndChangesNothing)
{
    const CountCase& c = GetParam();
    // These are copies and not references, because a reference would show the song's state after
    // the call and the comparison would prove nothing.
    const CSeqInputProps input = *m_song->GetInputProps();
    const CSeqOutputProps output = *m_song->GetOutputProps();
    const int echoMode = m_song->GetMidiEcho()->GetMode();
    // All values are zero, so the count is the only thing that varies between the cases. Error 3
    // stands for a wrong count, unlike the 14 that the other tests get for a value out of range.
    EXPECT_EQ(3, ScriptError(c.operation, std::vector<long>(static_cast<size_t>(c.values), 0)));
    EXPECT_EQ(input.m_nChannelMask, m_song->GetInputProps()->m_nChannelMask);
    EXPECT_EQ(input.m_nEventMask, m_song->GetInputProps()->m_nEventMask);
    EXPECT_EQ(output.m_bSearchback, m_song->GetOutputProps()->m_bSearchback);
    EXPECT_EQ(echoMode, m_song->GetMidiEcho()->GetMode());
    EXPECT_EQ(0u, ChangeCounter);
}

// The counts sit right next to accepted ones: MIDI input takes 16 values, echo 6, MIDI output 6 to
// 8, and the record filter 6 or 8 but not 7.
INSTANTIATE_TEST_SUITE_P(Calls, WrongCount,
                         testing::Values(CountCase{"MidiIn15", SettingsMidiIn, 15},
                                         CountCase{"MidiThru5", SettingsMidiThru, 5},
                                         CountCase{"MidiOut5", SettingsMidiOut, 5},
                                         CountCase{"MidiOut9", SettingsMidiOut, 9},
                                         CountCase{"RecordFilter7", SettingsRecordFilter, 7}),
                         [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// ---- Recording Mode ----

TEST_F(SettingsDialogs, RecordModePunchOutBeforePunchInIsRefusedAndEqualTimesAccepted)
{
    // A selection from 480 to 960 is the second beat of the first measure at 480 ticks a quarter,
    // so the From field must open with 1:02:000.
    GetShellHooks().selectionTimes = [](long* from, long* thru) {
        *from = 480;
        *thru = 960;
        return true;
    };
    bool timesOffAtStart = false, timesOnForPunch = false;
    std::string fromShown;
    size_t done = 0;
    ASSERT_TRUE(Drive([] { RecordModeCommand(); },
                      {{"Recording Mode",
                        [&](HWND d) {
                            timesOffAtStart = !Enabled(d, IdFromTime) && !Enabled(d, IdThruTime);
                            fromShown = ItemText(d, IdFromTime);
                            Click(d, IDC_RECMODE_AUTO_PUNCH);
                        }},
                       {"Recording Mode",
                        [&](HWND d) {
                            // Measure 5 starts at 4 * 1920 = 7680 and measure 3 at 2 * 1920 =
                            // 3840, so this OK asks for an end before the start. It must show the
                            // error and leave the dialog open, or the next step would have no
                            // dialog to work on.
                            timesOnForPunch = Enabled(d, IdFromTime) && Enabled(d, IdThruTime);
                            ::SetDlgItemTextA(d, IdFromTime, "5:1:0");
                            ::SetDlgItemTextA(d, IdThruTime, "3:1:0");
                            Shot(d, L"settings-record-mode");
                            DialogScript::Command(d, IDOK);
                        }},
                       {"Recording Mode",
                        [&](HWND d) {
                            ::SetDlgItemTextA(d, IdThruTime, "5:1:0");
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    EXPECT_EQ(3u, done);
    EXPECT_TRUE(timesOffAtStart);
    EXPECT_TRUE(timesOnForPunch);
    EXPECT_EQ("1:02:000", fromShown) << "the selection's From";
    // Comparing the whole list also proves that the second OK, with equal times, raised no further
    // error.
    EXPECT_EQ(std::vector<int>{UiStr::FromAfterThru}, s_errors);
    EXPECT_EQ(1, g_bAutoPunch);
    EXPECT_EQ(7680, g_tPunchFrom);
    EXPECT_EQ(7680, g_tPunchThru);
}

TEST_F(SettingsDialogs, RecordModeOverwriteAndSoundOnSoundWriteTheIniSwitch)
{
    size_t done = 0;
    ASSERT_TRUE(Drive([] { RecordModeCommand(); },
                      {{"Recording Mode",
                        [](HWND d) {
                            Click(d, IDC_RECMODE_OVERWRITE);
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    EXPECT_EQ(1, g_bReplaceMode);
    // The default of 7 is neither switch value, so a key that was never written cannot pass for 0.
    // The ini switch is the opposite of g_bReplaceMode: overwrite writes 0, sound on sound writes
    // 1.
    EXPECT_EQ(0, GetIniInt(nullptr, "SoundOnSound", 7));
    ASSERT_TRUE(Drive([] { RecordModeCommand(); },
                      {{"Recording Mode",
                        [](HWND d) {
                            // The dialog has to open with the mode that the first run stored.
                            EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(d, IDC_RECMODE_OVERWRITE));
                            Click(d, IDC_RECMODE_SOUND_ON_SOUND);
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    EXPECT_EQ(0, g_bReplaceMode);
    EXPECT_EQ(0, g_bAutoPunch);
    EXPECT_EQ(1, GetIniInt(nullptr, "SoundOnSound", 7));
}

// ---- Auto Shuttle ----

TEST_F(SettingsDialogs, AutoShuttleUnderSmpteChangesOnlyRestart)
{
    // This copy serves twice: it sets the starting values and is what the song is compared with at
    // the end. The two switches and two times differ from each other, so mixed-up fields would
    // show.
    CSeqShuttleProps before = *m_song->GetShuttleProps();
    before.m_bRewindToOn = 1;
    before.m_lRewindToTime = 960;
    before.m_bStopAtOn = 0;
    before.m_lStopAtTime = 1920;
    before.m_bRestartOn = 0;
    m_song->SetShuttleProps(before);
    // The clock source must be set before the dialog opens, since the first step already expects
    // the rewind and stop fields to be disabled.
    m_song->SetClockSource(CSeq::ClockSmpte);
    std::vector<bool> disabled;
    bool restartFocused = false;
    size_t done = 0;
    ASSERT_TRUE(Drive([] { AutoShuttleCommand(); },
                      {{"Auto Shuttle",
                        [&](HWND d) {
                            for (int id : {IDC_SHUTTLE_REWIND, IDC_SHUTTLE_REWIND_TIME, IDC_SHUTTLE_STOP,
                                           IDC_SHUTTLE_STOP_TIME})
                                disabled.push_back(!Enabled(d, id));
                            // With the fields before it disabled, the focus has to start on the
                            // restart box.
                            restartFocused = ::GetFocus() == ::GetDlgItem(d, IDC_SHUTTLE_RESTART);
                            Shot(d, L"settings-auto-shuttle-smpte");
                            Click(d, IDC_SHUTTLE_RESTART);
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), disabled);
    EXPECT_TRUE(restartFocused);
    const CSeqShuttleProps& after = *m_song->GetShuttleProps();
    EXPECT_EQ(1, after.m_bRestartOn);
    EXPECT_EQ(before.m_bRewindToOn, after.m_bRewindToOn);
    EXPECT_EQ(before.m_lRewindToTime, after.m_lRewindToTime);
    EXPECT_EQ(before.m_bStopAtOn, after.m_bStopAtOn);
    EXPECT_EQ(before.m_lStopAtTime, after.m_lStopAtTime);
    EXPECT_EQ(1u, ChangeCounter);
    m_song->SetClockSource(CSeq::ClockInternal);
}

TEST_F(SettingsDialogs, AutoShuttleStopBeforeRewindIsRefusedAndEqualTimesAccepted)
{
    bool stopTimeOff = false, stopTimeOn = false;
    size_t done = 0;
    ASSERT_TRUE(Drive([] { AutoShuttleCommand(); },
                      {{"Auto Shuttle",
                        [&](HWND d) {
                            // Read before the clicks: the stop time is enabled only once its box
                            // is checked, which the next step confirms.
                            stopTimeOff = !Enabled(d, IDC_SHUTTLE_STOP_TIME);
                            Click(d, IDC_SHUTTLE_REWIND);
                            Click(d, IDC_SHUTTLE_STOP);
                        }},
                       {"Auto Shuttle",
                        [&](HWND d) {
                            // Rewinding to measure 3 (3840) and stopping at measure 2 (1920) is
                            // refused, and the dialog stays open for the next step. That step
                            // moves the stop to 3840 as well, and equal times pass.
                            stopTimeOn = Enabled(d, IDC_SHUTTLE_STOP_TIME);
                            ::SetDlgItemTextA(d, IDC_SHUTTLE_REWIND_TIME, "3:1:0");
                            ::SetDlgItemTextA(d, IDC_SHUTTLE_STOP_TIME, "2:1:0");
                            Shot(d, L"settings-auto-shuttle");
                            DialogScript::Command(d, IDOK);
                        }},
                       {"Auto Shuttle",
                        [](HWND d) {
                            ::SetDlgItemTextA(d, IDC_SHUTTLE_STOP_TIME, "3:1:0");
                            DialogScript::Command(d, IDOK);
                        }}},
                      &done));
    EXPECT_EQ(3u, done);
    EXPECT_TRUE(stopTimeOff);
    EXPECT_TRUE(stopTimeOn);
    EXPECT_EQ(std::vector<int>{IDS_REWIND_AFTER_STOP}, s_errors);
    const CSeqShuttleProps& after = *m_song->GetShuttleProps();
    EXPECT_EQ(1, after.m_bRewindToOn);
    EXPECT_EQ(1, after.m_bStopAtOn);
    EXPECT_EQ(3840, after.m_lRewindToTime);
    EXPECT_EQ(3840, after.m_lStopAtTime);
}

// ---- The engine plays as set ----

int CountMessages(const std::vector<TransportFixture::Timed>& played, DWORD message)
{
    // Compares the whole packed message, so status, channel, key and velocity must all match; the
    // arrival time is ignored.
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [message](const TransportFixture::Timed& t) { return t.message == message; }));
}

DWORD Note(int status, int key, int velocity)
{
    // Packs a short MIDI message as Windows passes it, with the status in the low byte, then key
    // and velocity: status 0x90, key 60 and velocity 100 give 0x00643C90. Nothing is masked, so
    // key and velocity must lie within 0 to 127.
    return static_cast<DWORD>(status) | (static_cast<DWORD>(key) << 8) | (static_cast<DWORD>(velocity) << 16);
}

TEST_F(SettingsPlay, MetronomeClicksArriveAtTheCapturePortAsSet)
{
    // At 120 ticks a quarter a clock is 120 / 24 = 5 ticks. This has to come before the script
    // call, which turns its 5 ticks into clocks by the song's resolution; at 480 they would be
    // less than one clock.
    m_song->SetPPQ(120);
    // The second note, 960 / 120 = 8 beats in, keeps the song running long enough for the accented
    // click and three others to be heard.
    AddTrack(1, 1, {TestNote(0, 60), TestNote(960, 62)});
    // Playback on, accented first beat, port 1 (the first capture port),
    // channel 10, other beats key 37 velocity 90, first beat key 36
    // velocity 110, 5 ticks (one clock) long.
    RunScript(SettingsMetronome, {1, 0, 1, 0, 1, 10, 37, 90, 5, 0, 1, 36, 110});
    ASSERT_EQ(1, m_song->GetMetronome()->GetMidiDurF8());
    ASSERT_EQ(1, PlaySong());
    // Status 0x99 is a note-on for channel 10, which the low four bits hold as 9.
    const DWORD first = Note(0x99, 36, 110), other = Note(0x99, 37, 90);
    EXPECT_TRUE(IdleUntil([&] {
        // At least and not exactly, because playback goes on while the test polls and more clicks
        // may have arrived by the time it looks.
        const auto played = Shorts(*m_first);
        return CountMessages(played, first) >= 1 && CountMessages(played, other) >= 3;
    })) << "clicks at the capture port";
    StopPlayback();
}

TEST_F(SettingsPlay, EchoedInjectedNotesArriveWithTheOffsetsAtTheEchoPort)
{
    // The song is only handed to the transport and never started, since the echo has to work while
    // the song stands.
    ASSERT_TRUE(CTransport::SetPlaySeq(m_song));
    HMIDIIN inject = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR,
              midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL));
    // Manual echo to port 2 (the second capture port), channel 4, key +5,
    // velocity -10; the core takes it at once, while the song stands.
    RunScript(SettingsMidiThru, {1, 2, 4, 5, -10, 0});
    // Emptied just before the injection, so that the count below covers only what the echo sends.
    m_second->Clear();
    midiInMessage(inject, vlwmidi::kInjectShort, Note(0x90, 60, 100), 0);
    midiInMessage(inject, vlwmidi::kInjectShort, Note(0x80, 60, 0), 0);
    // Channel 4 makes the status 0x93, key 60 + 5 = 65 and velocity 100 - 10 = 90. The injected
    // note was on channel 1, so the channel must have been replaced too. The echoed note-off has
    // another status and is not counted.
    const DWORD on = Note(0x93, 65, 90);
    EXPECT_TRUE(IdleUntil([&] { return CountMessages(Shorts(*m_second), on) == 1; }, 5000))
        << "the echoed note at the second capture port";
    // The input port stays open until the wait is over, because the echo is fed through it.
    midiInClose(inject);
}

} // namespace
