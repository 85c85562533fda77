// The "Assign Instruments" dialog on the real engine: a mixed selection
// clears the instrument list and a click assigns the instrument to every
// selected line; Cancel puts back the assignments of the assignment file;
// OK with Save writes the file, which the engine's reader reads back; after
// the definitions editor changed the definitions, Cancel keeps them and the
// button reads "Close".
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ports/InstrumentAssignDialog.h"
#include "src32/wnx/shell/ports/PortDialogIds.h"
#include "src32/wnx/shell/program/EffectsServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/SmallDiskFiles.h"
#include "tests/support/shots/WindowShot.h"

namespace {

const char kAssignCaption[] = "Assign Instruments";

// The search starts at -1, so it covers the whole list from the top, and it matches the complete
// text without regard to case. A text that is not there gives LB_ERR, which is -1, so callers can
// test the result with >= 0.
int IndexOf(HWND dialog, int id, const char* text)
{
    return static_cast<int>(::SendDlgItemMessageA(dialog, id, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(text)));
}

// Returns an empty string when no instrument is selected. The tests use that to recognize a mixed
// selection, whose lines have no instrument in common to show.
std::string CurrentInstrument(HWND dialog)
{
    const LRESULT index = ::SendDlgItemMessageA(dialog, IDC_ASSIGN_INSTRUMENTS, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? std::string() : DialogScript::ItemText(dialog, IDC_ASSIGN_INSTRUMENTS, static_cast<int>(index));
}

// Selects exactly the given port/channel lines, as a click and shift-clicks do.
void SelectLines(HWND dialog, const std::vector<int>& lines)
{
    ::SendDlgItemMessageA(dialog, IDC_ASSIGN_PORTS, LB_SETSEL, FALSE, -1);
    // LB_SETSEL adds one line at a time to a multiple-selection list. The call above, with -1 as
    // the index, has cleared every line first, so earlier or preselected lines do not stay in the
    // selection.
    for (int line : lines)
        ::SendDlgItemMessageA(dialog, IDC_ASSIGN_PORTS, LB_SETSEL, TRUE, line);
    // A list box does not notify its parent when a program changes the selection with LB_SETSEL.
    // The notification is therefore sent by hand, once, after the last line; without it the dialog
    // would not learn of the new selection.
    DialogScript::Command(dialog, IDC_ASSIGN_PORTS, LBN_SELCHANGE);
}

// Finds the entry by its text because its index depends on which instruments the set holds. The
// name must be in the list, since a missing one passes -1 on as the index.
void ClickInstrument(HWND dialog, const char* name)
{
    DialogScript::SelectItem(dialog, IDC_ASSIGN_INSTRUMENTS, IndexOf(dialog, IDC_ASSIGN_INSTRUMENTS, name));
}

// The file is opened in text mode, so CR LF arrives as a single \n and a search for "name\n"
// works. A file that cannot be opened gives an empty string, so two missing files would compare as
// equal.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two output ports of the port driver; three instruments; an assignment
// file of the test's own naming port 1's channels 1 and 2.
class InstrumentAssignDialogTest : public ::testing::Test
{
protected:
    // The engine has to be open before ports, instruments and assignments are set up, because the
    // map and the instrument set live and die with it. The assignment file is written last, from
    // the map as it then stands.
    void SetUp() override
    {
        g_hInstance = ::GetModuleHandleA(nullptr);
        // Every result up to and including SeqOpenNoAudioDriver is accepted, so the lack of an
        // audio driver does not fail the tests.
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        // The list is emptied first so that the two ports added next get the indexes 0 and 1. The
        // line numbers in the tests depend on this: a line is port * 16 + channel, both counted
        // from 0.
        CTheOutPorts::RemoveAllMidiOutPorts();
        ASSERT_TRUE(CTheOutPorts::AddMidiOutPort("VLW Capture 1"));
        ASSERT_TRUE(CTheOutPorts::AddMidiOutPort("VLW Capture 2"));
        m_piano = add("Piano Module");
        m_drums = add("Drum Machine");
        m_strings = add("String Pad");
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_path = std::string(temp) + "instrmap-" + std::to_string(::GetCurrentProcessId()) + ".ini";
        // Port and channel count from 0 here, while the dialog shows them from 1: (0, 1) is the
        // line "1: VLW Capture 1 / 2". The other 30 lines are left without an assignment, and the
        // tests expect the default instrument for them.
        CTheInstrMap::Set(0, 0, m_piano);
        CTheInstrMap::Set(0, 1, m_drums);
        // Map and file agree when a test starts, so whatever Cancel restores can be compared with
        // m_piano and m_drums.
        ASSERT_TRUE(CTheInstrMap::WriteFile(m_path.c_str()));
        SetInstrumentMapPath(m_path.c_str());
    }
    void TearDown() override
    {
        // The path and the editor function are global settings that outlive the fixture. They are
        // reset here so that the next test does not run with a deleted file or the previous test's
        // editor.
        SetInstrumentMapPath(nullptr);
        SetInstrumentTreeDialog(nullptr);
        ::DeleteFileA(m_path.c_str());
        // The assignment map and the set go with the engine; the
        // instruments added here are the test's to delete.
        SeqClose();
        for (CInstrument* instrument : m_added)
            delete instrument;
    }
    // Uses EXPECT because ASSERT needs a function returning void. The instrument is recorded even
    // if the set refuses it, so TearDown deletes it in either case.
    CInstrument* add(const char* name)
    {
        CInstrument* instrument = new CInstrument(name);
        EXPECT_TRUE(SeqGetTheInstruments()->Add(instrument)) << name;
        m_added.push_back(instrument);
        return instrument;
    }

    // Shortcuts to entries of m_added, which must not be deleted through these pointers.
    CInstrument *m_piano = nullptr, *m_drums = nullptr, *m_strings = nullptr;
    // The instruments TearDown deletes, including any that a test appends itself. Each pointer may
    // be in here once, or it would be deleted twice.
    std::vector<CInstrument*> m_added;
    std::string m_path;
};

// The dialog is modal, so the script's steps run inside DoInstrumentAssignDialog. They copy what
// they see into locals, because the dialog's controls can no longer be asked once the call has
// returned.
TEST_F(InstrumentAssignDialogTest, AMixedSelectionClearsTheListAndAClickAssignsAllThenCancelRestoresTheFile)
{
    std::vector<std::string> lines;
    std::vector<int> preselected;
    std::string shownForOne, shownForMixed, shownAfterClick;
    unsigned long help = 0;
    bool defineEnabled = false;
    DialogScript script({
        {kAssignCaption,
         [&](HWND dialog) {
             help = GetHelpContext();
             for (int i = 0; i < 32; ++i)
                 lines.push_back(DialogScript::ItemText(dialog, IDC_ASSIGN_PORTS, i));
             preselected = DialogScript::SelectedItems(dialog, IDC_ASSIGN_PORTS);
             shownForOne = CurrentInstrument(dialog);
             defineEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_ASSIGN_DEFINE)) != FALSE;
             // Channel 1 (Piano), 2 (Drums) and 3 (not in the file).
             SelectLines(dialog, {0, 1, 2});
         }},
        {kAssignCaption,
         [&](HWND dialog) {
             // The three lines have the piano, the drums and the default instrument, so there is
             // no single instrument to show.
             shownForMixed = CurrentInstrument(dialog);
             ClickInstrument(dialog, "String Pad");
         }},
        {kAssignCaption,
         [&](HWND dialog) {
             shownAfterClick = CurrentInstrument(dialog);
             vlwtest::SaveWindowShot(dialog, L"instrument-assign");
             DialogScript::Command(dialog, IDCANCEL);
         }},
    });
    // Port 1 channel 2 preselected.
    EXPECT_EQ(IDCANCEL, DoInstrumentAssignDialog(nullptr, 0, 1));
    // Three steps done and no stall mean that each step found its dialog. Otherwise the locals
    // below would still hold their initial values.
    EXPECT_EQ(3u, script.Done());
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ(HELP_INSTRUMENTS, static_cast<int>(help));
    // An ASSERT, because the checks below index the vector up to 16.
    ASSERT_EQ(32u, lines.size());
    EXPECT_EQ("1: VLW Capture 1 / 1", lines[0]);
    EXPECT_EQ("1: VLW Capture 1 / 16", lines[15]);
    EXPECT_EQ("2: VLW Capture 2 / 1", lines[16]);
    EXPECT_EQ(std::vector<int>{1}, preselected);
    EXPECT_EQ("Drum Machine", shownForOne);
    EXPECT_TRUE(defineEnabled);
    EXPECT_EQ("", shownForMixed);
    EXPECT_EQ("String Pad", shownAfterClick);

    // The click had given String Pad to both of these lines, so the checks hold only if Cancel
    // undid it.
    EXPECT_EQ(m_piano, CTheInstrMap::Get(0, 0));
    EXPECT_EQ(m_drums, CTheInstrMap::Get(0, 1));
    // A line the file does not name gets back what it had too.
    EXPECT_EQ(SeqGetTheDefaultInstrument(), CTheInstrMap::Get(0, 2));
}

TEST_F(InstrumentAssignDialogTest, TheClickChangesTheMapWhileTheDialogRuns)
{
    CInstrument* during[2] = {};
    DialogScript script({
        {kAssignCaption, [&](HWND dialog) { SelectLines(dialog, {16, 17}); }},
        {kAssignCaption, [&](HWND dialog) { ClickInstrument(dialog, "Piano Module"); }},
        {kAssignCaption,
         [&](HWND dialog) {
             during[0] = CTheInstrMap::Get(1, 0);
             during[1] = CTheInstrMap::Get(1, 1);
             DialogScript::Command(dialog, IDCANCEL);
         }},
    });
    DoInstrumentAssignDialog(nullptr, 0, 0);
    EXPECT_EQ(m_piano, during[0]);
    EXPECT_EQ(m_piano, during[1]);
    EXPECT_EQ(SeqGetTheDefaultInstrument(), CTheInstrMap::Get(1, 0));
}

TEST_F(InstrumentAssignDialogTest, OkWithSaveWritesTheFileAndOurReaderReadsItBack)
{
    // Save off leaves the file as it was and Save on writes it. In both rounds OK keeps the new
    // assignment in the map.
    struct Case
    {
        bool save;
        bool written;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases)
    {
        // Each round starts from a file written from the map without an entry for port 1, channel
        // 9. That makes a later difference from "before" the dialog's doing.
        ASSERT_TRUE(CTheInstrMap::WriteFile(m_path.c_str()));
        const std::string before = FileText(m_path);
        DialogScript script({
            {kAssignCaption,
             [&](HWND dialog) {
                 ::CheckDlgButton(dialog, IDC_ASSIGN_SAVE, c.save ? BST_CHECKED : BST_UNCHECKED);
                 SelectLines(dialog, {16 + 9});
             }},
            {kAssignCaption, [&](HWND dialog) { ClickInstrument(dialog, "Drum Machine"); }},
            {kAssignCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDOK); }},
        });
        EXPECT_EQ(IDOK, DoInstrumentAssignDialog(nullptr, 1, 9));
        // The state of the check box outlives the dialog and is asked for after it has closed.
        EXPECT_EQ(c.save ? 1 : 0, InstrumentAssignSavesChanges());
        // Kept in memory either way.
        EXPECT_EQ(m_drums, CTheInstrMap::Get(1, 9));
        const std::string after = FileText(m_path);
        EXPECT_EQ(c.written, after != before) << after;
        // The key 265 stands for port 1, channel 9: 1 * 256 + 9. The \n makes sure that the name
        // ends there.
        EXPECT_EQ(c.written, after.find("265=Drum Machine\n") != std::string::npos) << after;
        if (c.written)
        {
            // The map is set to another instrument first. With the drums still in it, the check
            // after ReadFile would pass even if reading changed nothing.
            CTheInstrMap::Set(1, 9, m_strings);
            ASSERT_TRUE(CTheInstrMap::ReadFile(m_path.c_str()));
            EXPECT_EQ(m_drums, CTheInstrMap::Get(1, 9));
            EXPECT_EQ(m_piano, CTheInstrMap::Get(0, 0));
        }
        // Takes the assignment out again, so that the next round's WriteFile does not already
        // contain the entry the test looks for.
        CTheInstrMap::Set(1, 9, SeqGetTheDefaultInstrument());
    }
}

// The definitions editor's stand-in for the test: it adds an instrument.
int g_editorCalls = 0;
// The instrument the dialog handed to the editor, kept so that the test can compare it after the
// dialog has closed.
CInstrument* g_editorGot = nullptr;
// The instrument DefineOneMore adds. It is a global because the editor is a plain function pointer
// with no room for data of the test. The test must set it before the dialog runs.
CInstrument* g_defined = nullptr;
// Returns 1 when the set accepted the instrument, which tells the dialog that the definitions
// changed, and 0 when it did not.
int DefineOneMore(HWND, CInstrument* instrument)
{
    ++g_editorCalls;
    g_editorGot = instrument;
    return SeqGetTheInstruments()->Add(g_defined) ? 1 : 0;
}

// The first step assigns String Pad, the second runs the editor and the third looks at the dialog
// afterwards. It separates two kinds of change: Cancel takes back the assignment but leaves the
// new definition in the set.
TEST_F(InstrumentAssignDialogTest, AfterDefineChangedDefinitionsCancelKeepsThemAndTheButtonReadsClose)
{
    g_defined = new CInstrument("Organ Voice");
    // Recorded before the dialog runs, so TearDown deletes the instrument even if the editor is
    // not called.
    m_added.push_back(g_defined);
    g_editorCalls = 0;
    SetInstrumentTreeDialog(DefineOneMore);
    std::string cancelBefore, cancelAfter;
    bool listed = false;
    HWND focus = nullptr;
    DialogScript script({
        {kAssignCaption,
         [&](HWND dialog) {
             cancelBefore = DialogScript::WindowText(::GetDlgItem(dialog, IDCANCEL));
             ClickInstrument(dialog, "String Pad");
         }},
        {kAssignCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDC_ASSIGN_DEFINE); }},
        {kAssignCaption,
         [&](HWND dialog) {
             cancelAfter = DialogScript::WindowText(::GetDlgItem(dialog, IDCANCEL));
             // The new name can be found only if the dialog filled its list again after the editor
             // returned.
             listed = IndexOf(dialog, IDC_ASSIGN_INSTRUMENTS, "Organ Voice") >= 0;
             focus = ::GetFocus();
             EXPECT_EQ(::GetDlgItem(dialog, IDC_ASSIGN_PORTS), focus);
             EXPECT_EQ("String Pad", CurrentInstrument(dialog));
             vlwtest::SaveWindowShot(dialog, L"instrument-assign-defined");
             DialogScript::Command(dialog, IDCANCEL);
         }},
    });
    EXPECT_EQ(IDCANCEL, DoInstrumentAssignDialog(nullptr, 0, 0));
    EXPECT_EQ(3u, script.Done());
    EXPECT_EQ("Cancel", cancelBefore);
    EXPECT_EQ("Close", cancelAfter);
    EXPECT_EQ(1, g_editorCalls);
    // The editor is given the instrument selected in the list, here the one just clicked and not
    // the piano the line had at the start.
    EXPECT_EQ(m_strings, g_editorGot);
    EXPECT_TRUE(listed);
    CInstrument* found = nullptr;
    EXPECT_TRUE(SeqGetTheInstruments()->Find("Organ Voice", &found));
    // "Close" concerns the definitions alone. The assignment still goes back from String Pad to
    // the piano.
    EXPECT_EQ(m_piano, CTheInstrMap::Get(0, 0));
}

// The editor's stand-in that deletes an instrument, as the engine's set and
// map are told of a deletion.
CInstrument* g_deleted = nullptr;
// Takes the instrument out of the set and the map but does not free the object. TearDown still
// deletes it through m_added, so a delete here would free it twice.
int DeleteOne(HWND, CInstrument*)
{
    SeqGetTheInstruments()->Remove(g_deleted);
    CTheInstrMap::OnInstrumentDeleted(g_deleted);
    return 1;
}

// Putting back the assignments from before would give channel 2 the drums, which the set no longer
// holds. The line must end with the default instrument instead, while channel 1 gets its piano
// back as usual.
TEST_F(InstrumentAssignDialogTest, CancelDoesNotPutBackAnInstrumentTheEditorDeleted)
{
    // Channel 2 had the drums; it gets the strings, then the drums go.
    g_deleted = m_drums;
    SetInstrumentTreeDialog(DeleteOne);
    DialogScript script({
        {kAssignCaption, [&](HWND dialog) { ClickInstrument(dialog, "String Pad"); }},
        {kAssignCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDC_ASSIGN_DEFINE); }},
        {kAssignCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }},
    });
    EXPECT_EQ(IDCANCEL, DoInstrumentAssignDialog(nullptr, 0, 1));
    EXPECT_EQ(3u, script.Done());
    EXPECT_EQ(SeqGetTheDefaultInstrument(), CTheInstrMap::Get(0, 1));
    EXPECT_EQ(m_piano, CTheInstrMap::Get(0, 0));
}

// No editor function is set here. The Define command must then leave the dialog running with its
// button still reading "Cancel", since no definition changed.
TEST_F(InstrumentAssignDialogTest, WithoutTheEditorDefineChangesNothing)
{
    std::string cancelAfter;
    DialogScript script({
        {kAssignCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDC_ASSIGN_DEFINE); }},
        {kAssignCaption,
         [&](HWND dialog) {
             cancelAfter = DialogScript::WindowText(::GetDlgItem(dialog, IDCANCEL));
             DialogScript::Command(dialog, IDCANCEL);
         }},
    });
    DoInstrumentAssignDialog(nullptr, 0, 0);
    EXPECT_EQ("Cancel", cancelAfter);
}

std::vector<std::string> s_assignBoxes;
// Takes the place of the real message box, which would wait for a user. A null text is stored as
// an empty string, because a std::string must not be built from a null pointer.
int AssignBox(HWND, const char* text, const char*, UINT)
{
    s_assignBoxes.push_back(text ? text : "");
    return IDOK;
}

// The assignment file on the small disk that the step saves.full_disk
// mounts and names in VLW_SAVES_SMALL_DISK (skipped elsewhere).
class InstrumentAssignDialogFullDisk : public InstrumentAssignDialogTest
{
protected:
    void SetUp() override
    {
        const char* disk = std::getenv("VLW_SAVES_SMALL_DISK");
        if (!disk || !*disk)
            GTEST_SKIP() << "VLW_SAVES_SMALL_DISK is not set: the ctest step saves.full_disk runs this test";
        // Runs only after the check of the variable, so a skipped test opens no engine and writes
        // no file.
        InstrumentAssignDialogTest::SetUp();
        ::DeleteFileA(m_path.c_str());
        // The base class wrote its file to the temporary folder, and that one is deleted above
        // before the path changes. From here on the base TearDown deletes the file on the small
        // disk.
        m_path = std::string(disk) + "\\INSTRMAP.INI";
        m_filler = std::string(disk) + "\\filler";
        // Written while there is still room, so that the failed save has an earlier file to keep.
        ASSERT_TRUE(CTheInstrMap::WriteFile(m_path.c_str()));
        SetInstrumentMapPath(m_path.c_str());
    }
    void TearDown() override
    {
        SetShellMessageBoxFunction(nullptr);
        ::DeleteFileA(m_filler.c_str());
        InstrumentAssignDialogTest::TearDown();
    }
    std::string m_filler;
};

// The order matters: the good file exists first, then the disk is filled, then the dialog tries to
// save. The dialog still returns IDOK and the map keeps the change; the message box alone reports
// the failure.
TEST_F(InstrumentAssignDialogFullDisk, OkWithSaveOntoAFullDiskKeepsTheEarlierFileAndSaysSo)
{
    const std::string before = FileText(m_path);
    // Proves that the file was really read. FileText gives an empty string for a missing file, and
    // comparing two of those later would prove nothing.
    ASSERT_NE(std::string::npos, before.find("=Piano Module"));
    ASSERT_TRUE(FillDiskToTheLastByte(m_filler));
    s_assignBoxes.clear();
    SetShellMessageBoxFunction(AssignBox);
    DialogScript script({
        {kAssignCaption,
         [&](HWND dialog) {
             ::CheckDlgButton(dialog, IDC_ASSIGN_SAVE, BST_CHECKED);
             SelectLines(dialog, {16 + 9});
         }},
        {kAssignCaption, [&](HWND dialog) { ClickInstrument(dialog, "Drum Machine"); }},
        {kAssignCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDOK); }},
    });
    EXPECT_EQ(IDOK, DoInstrumentAssignDialog(nullptr, 1, 9));
    EXPECT_EQ(before, FileText(m_path)) << "the earlier file changed";
    char kept[MAX_PATH + 256] = "";
    // The loaded string is a format that takes the path of the file. snprintf cuts off a result
    // too long for the buffer instead of writing past its end.
    std::snprintf(kept, sizeof kept, LoadProgramString(IDS_SAVE_OLD_FILE_KEPT).c_str(), m_path.c_str());
    ASSERT_EQ(1u, s_assignBoxes.size());
    // One box carries both messages with an empty line between them: that the file cannot be
    // written, and that the old one was kept.
    EXPECT_EQ(LoadProgramString(IDS_CANNOT_WRITE_FILE) + "\n\n" + kept, s_assignBoxes[0]);
    EXPECT_EQ(m_drums, CTheInstrMap::Get(1, 9)) << "the assignment stays in memory";
    CTheInstrMap::Set(1, 9, SeqGetTheDefaultInstrument());
}

} // namespace
