// The MIDI ports on the real engine and the port driver's devices: the first
// run's choice among synthesizers of 32 and 64 voices, the "MIDI Ports"
// dialog with Move to Top giving the engine its port order, and the two
// warnings with their buttons. Each suite declares the port driver's
// synthesizer ports for its own process before the process first counts
// its devices, so ctest runs each suite in a process of its own; run with
// other suites in one process, the declared ports are missing and the
// tests skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/midiport/MidiPortProtocol.h"
#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ports/FirstRunPortSetup.h"
#include "src32/wnx/shell/ports/MidiPortsDialog.h"
#include "src32/wnx/shell/ports/PortDialogIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/PortSectionsKept.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// The value is named by the process id, so test programs running at the same time keep their
// declarations apart under the one key. DeclareSynths and ForgetSynths both take the name from
// here and so always mean the same value.
std::string DeclarationValueName()
{
    return std::to_string(::GetCurrentProcessId());
}

// Takes entries separated by semicolons, each a device name and its voices, as in "VLW Synth
// 32=32"; ",busy" after the voices declares a synthesizer that is listed but cannot be added. The
// suites call it from SetUpTestSuite, which runs before the first SetUp opens the engine. A failed
// assertion here only leaves this function; the probe in SetUp then decides whether the tests can
// run.
void DeclareSynths(const std::string& text)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, vlwmidi::kDeclaredSynthsKey, 0, nullptr, 0,
                                               KEY_WRITE, nullptr, &key, nullptr));
    ::RegSetValueExA(key, DeclarationValueName().c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>(text.size() + 1));
    ::RegCloseKey(key);
}

// Deletes this process's value alone and leaves the key, since other processes may have
// declarations there. If the key cannot be opened there is nothing to delete.
void ForgetSynths()
{
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, vlwmidi::kDeclaredSynthsKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS)
    {
        ::RegDeleteValueA(key, DeclarationValueName().c_str());
        ::RegCloseKey(key);
    }
}

// Reads straight from the options file, so it shows what was written there and not what the engine
// holds. A missing key gives an empty string.
std::string SavedOption(const char* section, const char* key)
{
    char text[64] = "";
    ::GetPrivateProfileStringA(section, key, "", text, sizeof text, SeqGetOptionsPath());
    return text;
}

// Compares whole names, case included; a null device list counts as having no devices.
bool EngineHasOutput(const char* name)
{
    CMidiOutDevPtrList* devices = SeqGetTheMidiOutDevices();
    for (int i = 0; devices && i < devices->GetCount(); ++i)
        if (std::string(devices->GetAt(i)->GetName()) == name)
            return true;
    return false;
}

// The names come in port order, so index 0 is port one and a comparison with a whole vector checks
// both the number of ports and their order.
std::vector<std::string> OutputPorts()
{
    std::vector<std::string> names;
    for (int port = 0; port < CTheOutPorts::GetMidiPortCount(); ++port)
        names.push_back(CTheOutPorts::GetName(port));
    return names;
}

// The engine open on the port driver's devices plus the suite's declared
// synthesizers, with the options file's port sections removed before and
// after.
class DeclaredPortsEngine : public ::testing::Test
{
protected:
    // Accepts every result up to SeqOpenNoAudioDriver, so the tests also run on a machine without
    // audio. GTEST_SKIP returns from this function only: a derived SetUp must ask IsSkipped()
    // before it goes on.
    void SetUp() override
    {
        g_hInstance = ::GetModuleHandleA(nullptr);
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        if (!EngineHasOutput(probe()))
            GTEST_SKIP() << "the declared synthesizer ports need a process of the suite's own";
    }
    // Google Test calls this after a skipped SetUp as well, so the engine opened there is closed
    // in that case too.
    void TearDown() override { SeqClose(); }
    // The name of one synthesizer the suite declares. If the engine lists it, the declaration was
    // read in time.
    virtual const char* probe() const = 0;

    // As a member it is constructed before SetUp opens the engine and destroyed after TearDown has
    // closed it, so the engine is never open while the sections are taken away or put right.
    PortSectionsKept m_ports;
};

// The synthesizer with fewer voices is declared first, so taking simply the first declared one
// would fail the test.
class FirstRunTwoSynths : public DeclaredPortsEngine
{
protected:
    static void SetUpTestSuite() { DeclareSynths("VLW Synth 32=32;VLW Synth 64=64"); }
    static void TearDownTestSuite() { ForgetSynths(); }
    const char* probe() const override { return "VLW Synth 64"; }
};

TEST_F(FirstRunTwoSynths, TheOneWithMoreVoicesBecomesPortOne)
{
    // The setup is for a first run, so nothing may be configured yet.
    ASSERT_EQ(0, CTheOutPorts::GetMidiConfigCount());
    EXPECT_EQ(1, FirstRunPortSetup());
    EXPECT_EQ(std::vector<std::string>{"VLW Synth 64"}, OutputPorts());
}

// The busy synthesizer has more voices and is therefore tried first. It still appears among the
// devices, which is why it can serve as the probe.
class FirstRunBusySynth : public DeclaredPortsEngine
{
protected:
    static void SetUpTestSuite() { DeclareSynths("VLW Synth 32=32;VLW Synth 64=64,busy"); }
    static void TearDownTestSuite() { ForgetSynths(); }
    const char* probe() const override { return "VLW Synth 64"; }
};

TEST_F(FirstRunBusySynth, TheSecondBecomesPortOneWhenTheFirstCannotBeAdded)
{
    ASSERT_EQ(0, CTheOutPorts::GetMidiConfigCount());
    // Still 1: falling back to the second choice counts as success.
    EXPECT_EQ(1, FirstRunPortSetup());
    EXPECT_EQ(std::vector<std::string>{"VLW Synth 32"}, OutputPorts());
}

const char kPortsCaption[] = "MIDI Ports";
const char kNoInputsCaption[] = "No MIDI Inputs - Norvanta";
const char kNoOutputsCaption[] = "No MIDI Outputs - Norvanta";

// LB_SETSEL works on list boxes with multiple selection and sends the dialog no selection
// notification, so the dialog has to read the selection itself when a button is pressed.
void SetSelected(HWND dialog, int id, int index, bool on)
{
    ::SendDlgItemMessageA(dialog, id, LB_SETSEL, on ? TRUE : FALSE, index);
}

// Output ports A, B, C, D configured in that order.
class MidiPortsDialogTest : public DeclaredPortsEngine
{
protected:
    static void SetUpTestSuite() { DeclareSynths("VLW Port A=16;VLW Port B=16;VLW Port C=16;VLW Port D=16"); }
    static void TearDownTestSuite() { ForgetSynths(); }
    const char* probe() const override { return "VLW Port D"; }

    void SetUp() override
    {
        DeclaredPortsEngine::SetUp();
        if (IsSkipped())
            return;
        // Emptying the list first makes A to D exactly ports 0 to 3, on which the item indexes
        // used in the tests depend.
        CTheOutPorts::RemoveAllMidiOutPorts();
        for (const char* name : {"VLW Port A", "VLW Port B", "VLW Port C", "VLW Port D"})
            ASSERT_TRUE(CTheOutPorts::AddMidiOutPort(name)) << name;
        CTheInPorts::RemoveAllMidiInPorts();
        ASSERT_TRUE(CTheInPorts::AddMidiInPort(vlwmidi::kTestInNames[0]));
    }
};

// Move to Top leaves the dialog open, so the script has two steps with the same caption: the first
// changes the selection and presses the button, the second sees the result and presses OK. The
// steps only collect what they see; it is compared once the command has returned.
TEST_F(MidiPortsDialogTest, MoveToTopKeepsTheSelectionAndOkGivesTheEngineThatOrder)
{
    std::vector<std::string> before, moved, inputs;
    std::vector<int> movedSelection, inputSelection;
    unsigned long helpWhileShown = 0;
    DialogScript script({
        {kPortsCaption,
         [&](HWND dialog) {
             helpWhileShown = GetHelpContext();
             before = DialogScript::Items(dialog, IDC_PORTS_OUTPUTS);
             inputs = DialogScript::Items(dialog, IDC_PORTS_INPUTS);
             inputSelection = DialogScript::SelectedItems(dialog, IDC_PORTS_INPUTS);
             // A and C deselected: B and D stay selected.
             SetSelected(dialog, IDC_PORTS_OUTPUTS, 0, false);
             SetSelected(dialog, IDC_PORTS_OUTPUTS, 2, false);
             DialogScript::Command(dialog, IDC_PORTS_MOVE_TO_TOP);
         }},
        {kPortsCaption,
         [&](HWND dialog) {
             moved = DialogScript::Items(dialog, IDC_PORTS_OUTPUTS);
             movedSelection = DialogScript::SelectedItems(dialog, IDC_PORTS_OUTPUTS);
             vlwtest::SaveWindowShot(dialog, L"midi-ports");
             DialogScript::Command(dialog, IDOK);
         }},
    });
    EXPECT_EQ(1, MidiPortsCommand());
    // Without this count a step that never ran would show up only as empty lists further down.
    EXPECT_EQ(2u, script.Done());
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ(HELP_MIDI_PORTS, static_cast<int>(helpWhileShown));

    // The configured ports first, in port order, then the other devices.
    ASSERT_GE(before.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{"VLW Port A", "VLW Port B", "VLW Port C", "VLW Port D"}),
              std::vector<std::string>(before.begin(), before.begin() + 4));
    EXPECT_NE(before.end(), std::find(before.begin(), before.end(), "VLW Capture 1"));
    // The input the engine has open is selected.
    const auto open = std::find(inputs.begin(), inputs.end(), vlwmidi::kTestInNames[0]);
    ASSERT_NE(inputs.end(), open);
    EXPECT_EQ(std::vector<int>{static_cast<int>(open - inputs.begin())}, inputSelection);

    ASSERT_EQ(before.size(), moved.size());
    // Items 1 and 3 (B and D) were selected, so they move to 0 and 1 in their old order, and A and
    // C follow in theirs.
    EXPECT_EQ((std::vector<std::string>{"VLW Port B", "VLW Port D", "VLW Port A", "VLW Port C"}),
              std::vector<std::string>(moved.begin(), moved.begin() + 4));
    EXPECT_EQ((std::vector<int>{0, 1}), movedSelection);
    // OK configures the selected items only: A and C were deselected and are no longer ports.
    EXPECT_EQ((std::vector<std::string>{"VLW Port B", "VLW Port D"}), OutputPorts());
    EXPECT_EQ(1, CTheInPorts::GetMidiPortCount());
    // Saved for the next start in the same order.
    EXPECT_EQ("VLW Port B", SavedOption("MIDI Output Devices", "0"));
    EXPECT_EQ("VLW Port D", SavedOption("MIDI Output Devices", "1"));
    EXPECT_EQ(vlwmidi::kTestInNames[0], SavedOption("MIDI Input Devices", "0"));
}

// Deselecting A would remove it on OK; after Cancel the engine must still have all four ports.
TEST_F(MidiPortsDialogTest, CancelChangesNothing)
{
    DialogScript script({
        {kPortsCaption,
         [&](HWND dialog) {
             SetSelected(dialog, IDC_PORTS_OUTPUTS, 0, false);
             DialogScript::Command(dialog, IDCANCEL);
         }},
    });
    EXPECT_EQ(0, MidiPortsCommand());
    EXPECT_EQ((std::vector<std::string>{"VLW Port A", "VLW Port B", "VLW Port C", "VLW Port D"}), OutputPorts());
}

TEST_F(MidiPortsDialogTest, EachWarningAnswersByItsButton)
{
    // The result tells the caller what to do next: 1 to show the ports dialog, 0 to go on without
    // ports.
    struct Case
    {
        int (*warning)();
        const char* caption;
        int button;
        int expected;
    } cases[] = {
        {NoMidiInPortsWarning, kNoInputsCaption, IDOK, 1},
        {NoMidiInPortsWarning, kNoInputsCaption, IDCANCEL, 0},
        {NoMidiOutPortsWarning, kNoOutputsCaption, IDOK, 1},
        {NoMidiOutPortsWarning, kNoOutputsCaption, IDCANCEL, 0},
    };
    for (const Case& c : cases)
    {
        std::string choose, goOn;
        unsigned long help = 0;
        DialogScript script({
            {c.caption,
             [&](HWND dialog) {
                 help = GetHelpContext();
                 choose = DialogScript::WindowText(::GetDlgItem(dialog, IDOK));
                 goOn = DialogScript::WindowText(::GetDlgItem(dialog, IDCANCEL));
                 // Each warning is shown twice, but its picture is saved only in the OK case.
                 if (c.button == IDOK)
                     vlwtest::SaveWindowShot(dialog, c.warning == NoMidiInPortsWarning ? L"no-midi-in-ports"
                                                                                       : L"no-midi-out-ports");
                 DialogScript::Command(dialog, c.button);
             }},
        });
        // The warning is modal: the script's step runs inside this call, so help, choose and goOn
        // are filled in by the time the lines below compare them.
        EXPECT_EQ(c.expected, c.warning()) << c.caption << " " << c.button;
        EXPECT_EQ(1u, script.Done()) << c.caption;
        EXPECT_EQ(HELP_MIDI_PORTS, static_cast<int>(help));
        EXPECT_EQ("Choose MIDI Ports Now...", choose);
        EXPECT_EQ(c.warning == NoMidiInPortsWarning ? "Continue With No MIDI Input" : "Continue With No MIDI Output",
                  goOn);
    }
}

// Four dialogs follow each other: OK with nothing selected, the output warning answered with
// "choose", the ports dialog again with C selected but no input, and the input warning answered
// with "continue".
TEST_F(MidiPortsDialogTest, OkWithoutOutputsWarnsAndChooseOffersTheDialogAgain)
{
    DialogScript script({
        {kPortsCaption,
         [&](HWND dialog) {
             ::SendDlgItemMessageA(dialog, IDC_PORTS_OUTPUTS, LB_SETSEL, FALSE, -1);
             DialogScript::Command(dialog, IDOK);
         }},
        {kNoOutputsCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDOK); }},
        {kPortsCaption,
         [&](HWND dialog) {
             // The engine has no output port now: nothing is listed first.
             EXPECT_TRUE(DialogScript::SelectedItems(dialog, IDC_PORTS_OUTPUTS).empty());
             // C is looked up by name because with no port configured its place in the list is not
             // fixed; the start index -1 searches from the top.
             SetSelected(dialog, IDC_PORTS_OUTPUTS,
                         static_cast<int>(::SendDlgItemMessageA(dialog, IDC_PORTS_OUTPUTS, LB_FINDSTRINGEXACT,
                                                                static_cast<WPARAM>(-1),
                                                                reinterpret_cast<LPARAM>("VLW Port C"))),
                         true);
             ::SendDlgItemMessageA(dialog, IDC_PORTS_INPUTS, LB_SETSEL, FALSE, -1);
             DialogScript::Command(dialog, IDOK);
         }},
        {kNoInputsCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }},
    });
    // 0 here does not mean that nothing changed: the choice made in the second dialog is in force,
    // as the two port checks below show.
    EXPECT_EQ(0, MidiPortsCommand());
    EXPECT_EQ(4u, script.Done());
    EXPECT_EQ(std::vector<std::string>{"VLW Port C"}, OutputPorts());
    EXPECT_EQ(0, CTheInPorts::GetMidiPortCount());
}

// Going on without outputs does not end the questions; the one about inputs still follows.
TEST_F(MidiPortsDialogTest, TheStartAsksForMissingOutputsThenInputs)
{
    CTheOutPorts::RemoveAllMidiOutPorts();
    CTheInPorts::RemoveAllMidiInPorts();
    DialogScript script({
        {kNoOutputsCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }},
        {kNoInputsCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }},
    });
    AskForMissingPorts();
    EXPECT_EQ(2u, script.Done());
    EXPECT_FALSE(script.Stalled());
}

// Needs neither the engine nor declared synthesizers. The result lists old indexes in their new
// order: with items 1 and 3 selected out of four, {1, 3, 0, 2} puts old item 1 first. All selected
// or none selected leaves the order as it was.
TEST(MoveSelectedToTop, KeepsBothGroupsInTheirOrder)
{
    EXPECT_EQ((std::vector<int>{1, 3, 0, 2}), SelectedFirstOrder({false, true, false, true}));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), SelectedFirstOrder({true, true, true}));
    EXPECT_EQ((std::vector<int>{0, 1}), SelectedFirstOrder({false, false}));
    EXPECT_TRUE(SelectedFirstOrder({}).empty());
}

} // namespace
