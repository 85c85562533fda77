// Import and export of instrument definitions and the safe rewrite of
// MASTER.INS: an exported instrument imports back the same, a subset is
// chosen in "INSTRUMENTSELECT", and every failure is reported while the
// files already there stay as they were; the Export dialog refuses a name
// that gives no folder on a drive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "seqeng/model/instruments/SeqStringSet.h"
#include "src32/wnx/effects/instruments/InstrumentExport.h"
#include "src32/wnx/effects/instruments/InstrumentTreeIds.h"
#include "src32/wnx/effects/tests/InstrumentTestFixture.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/SmallDiskFiles.h"

namespace {

const char kSelectCaption[] = "Import Instrument Definitions";
const char kGeneralMidiOnly[] = ".Patch Names\r\n[General MIDI]\r\n0=Piano\r\n"
                                ".Instrument Definitions\r\n[General MIDI]\r\nPatch[*]=General MIDI\r\n";

class InstrumentFiles : public InstrumentTestFixture
{
protected:
    // Runs the import of path choosing the titles named; the titles offered
    // and whether OK was enabled before and after the choice.
    int Import(const std::string& path, const std::vector<std::string>& choose, std::vector<std::string>* offered,
               bool* okBefore = nullptr, bool* okAfter = nullptr)
    {
        DialogScript script({{kSelectCaption,
                              [&](HWND dialog) {
                                  *offered = DialogScript::Items(dialog, IDC_INSTSELECT_TITLES);
                                  if (okBefore)
                                      *okBefore = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK)) != FALSE;
                                  for (size_t i = 0; i < offered->size(); ++i)
                                      for (const std::string& title : choose)
                                          if ((*offered)[i] == title)
                                              ::SendDlgItemMessageA(dialog, IDC_INSTSELECT_TITLES, LB_SETSEL, TRUE,
                                                                    static_cast<LPARAM>(i));
                                  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_INSTSELECT_TITLES, LBN_SELCHANGE),
                                                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_INSTSELECT_TITLES)));
                                  if (okAfter)
                                      *okAfter = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK)) != FALSE;
                                  DialogScript::Command(dialog, choose.empty() ? IDCANCEL : IDOK);
                              }}});
        return ImportInstrumentsFrom(nullptr, path.c_str());
    }
    bool BoxShown(const std::string& start) const
    {
        for (const Box& box : s_boxes)
            if (box.text.compare(0, start.size(), start) == 0)
                return true;
        return false;
    }
};

} // namespace

// A name that gives no folder on a drive ("l:zf": a drive that does not
// exist), which Wine's save dialog faulted on once past the dialog's hook:
// the Export dialog answers with a box that names it and stays open for
// another name; its Cancel then exports nothing.
TEST_F(InstrumentFiles, TheExportDialogRefusesANameThatGivesNoFolderOnADrive)
{
    const std::string caption = LoadProgramString(IDS_INSTTREE_EXPORT_TITLE);
    std::string said;
    bool stayed = false;
    DialogScript script({{caption,
                          [](HWND dialog) {
                              ::SetWindowTextA(FileDialogNameField(dialog), "l:zf");
                              DialogScript::Command(dialog, IDOK);
                          }},
                         // The box, over the dialog, which it disables.
                         {caption,
                          [&](HWND box) {
                              said = DialogScript::WindowText(::GetDlgItem(box, 0xFFFF));
                              DialogScript::Command(box, IDOK);
                          }},
                         {caption, [&](HWND dialog) {
                              stayed = ::GetDlgItem(dialog, cmb1) != nullptr;
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    ExportInstrumentDefinition(Instrument("Studio Synth"));
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ(3u, script.Done());
    EXPECT_EQ(0u, said.find("l:zf")) << said;
    EXPECT_NE(std::string::npos, said.find("There is no such drive, or no folder follows the drive.")) << said;
    EXPECT_TRUE(stayed) << "the dialog went";
}

TEST_F(InstrumentFiles, AnExportedInstrumentImportsBackWithTheSameDefinitions)
{
    const std::string exported = File("Studio Synth.ins");
    ASSERT_TRUE(ExportInstrumentTo(Instrument("Studio Synth"), exported.c_str()));
    EXPECT_EQ(m_folder, GetLastInstrumentFolder());
    CSeqStringSet titles;
    ASSERT_TRUE(SeqReadInstrumentTitles(exported.c_str(), &titles));
    ASSERT_EQ(1, titles.GetCount());
    EXPECT_STREQ("Studio Synth", titles[0]);

    const std::string bare = File("bare.ins");
    WriteText(bare, kGeneralMidiOnly);
    ReopenOn(bare);
    ASSERT_EQ(nullptr, Instrument("Studio Synth"));
    std::vector<std::string> offered;
    bool okBefore = true, okAfter = false;
    EXPECT_EQ(1, Import(exported, {"Studio Synth"}, &offered, &okBefore, &okAfter));
    EXPECT_EQ(std::vector<std::string>{"Studio Synth"}, offered);
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);

    CInstrument* synth = Instrument("Studio Synth");
    ASSERT_TRUE(synth);
    EXPECT_STREQ("Synth Bank A", synth->GetPatchNameList(-1)->GetTitle());
    EXPECT_STREQ("Synth Bank B", synth->GetPatchNameList(3)->GetTitle());
    EXPECT_STREQ("Synth Controls", synth->GetControllerNameList()->GetTitle());
    CNameList* bankB = List(SeqGetThePatchNames(), "Synth Bank B");
    ASSERT_TRUE(bankB && bankB->GetBasedOn());
    EXPECT_STREQ("Synth Bank A", bankB->GetBasedOn()->GetTitle());
    EXPECT_STREQ("Square Lead", bankB->Get(1));
    EXPECT_STREQ("Warm Pad", bankB->Get(0));
}

TEST_F(InstrumentFiles, OnlyTheChosenInstrumentsOfAFileAreImported)
{
    const std::string several = File("several.ins");
    WriteText(several, kTestMasterIns);
    const std::string bare = File("bare.ins");
    WriteText(bare, kGeneralMidiOnly);
    ReopenOn(bare);
    std::vector<std::string> offered;
    EXPECT_EQ(1, Import(several, {"Drum Box"}, &offered));
    EXPECT_EQ((std::vector<std::string>{"Drum Box", "General MIDI", "Studio Synth"}), offered);
    ASSERT_TRUE(Instrument("Drum Box"));
    EXPECT_TRUE(Instrument("Drum Box")->GetIsDrum(-1, -1));
    EXPECT_STREQ("Kit Notes", Instrument("Drum Box")->GetNoteNameList(0, 0)->GetTitle());
    EXPECT_EQ(nullptr, Instrument("Studio Synth"));

    // Cancel imports nothing.
    EXPECT_EQ(0, Import(several, {}, &offered));
    EXPECT_EQ(nullptr, Instrument("Studio Synth"));
}

TEST_F(InstrumentFiles, FailuresAreReportedAndFilesWithoutInstrumentsGiveTheirMessage)
{
    const std::string listsOnly = File("lists.ins");
    WriteText(listsOnly, ".Patch Names\r\n[Lonely]\r\n0=One\r\n");
    std::vector<std::string> offered;
    EXPECT_EQ(0, Import(listsOnly, {"x"}, &offered));
    EXPECT_TRUE(offered.empty()); // the selection dialog never opened
    EXPECT_TRUE(Shown(IDS_INSTTREE_NO_DEFINITIONS));

    s_boxes.clear();
    const std::string nowhere = File("missing folder\\out.ins");
    EXPECT_FALSE(ExportInstrumentTo(Instrument("Drum Box"), nowhere.c_str()));
    EXPECT_TRUE(BoxShown("Unable to export"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(nowhere.c_str()));
}

TEST_F(InstrumentFiles, AFailedRewriteIsReportedAndKeepsThePreviousFile)
{
    const std::string before = ReadText(m_master);
    // Another program holds the file open: it cannot be replaced.
    HANDLE held = ::CreateFileA(m_master.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    SeqGetTheInstruments()->Add(new CInstrument("Not Written"));
    EXPECT_FALSE(WriteInstrumentFileSafely(m_master.c_str()));
    ::CloseHandle(held);
    EXPECT_TRUE(BoxShown("Another program is using this file\n\n" + m_master +
                         " was not saved.  The file that was there before is kept as it was."));
    EXPECT_EQ(before, ReadText(m_master));

    // What the user keeps beside it under names a rewrite might take (a
    // folder, a file) stays as it is.
    const std::string folder = m_master + ".new";
    const std::string file = m_master + ".old";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    WriteText(file, "the user's own");
    EXPECT_TRUE(WriteInstrumentFileSafely(m_master.c_str()));
    EXPECT_NE(std::string::npos, ReadText(m_master).find("[Not Written]"));
    EXPECT_TRUE(::RemoveDirectoryA(folder.c_str())) << "the folder went";
    EXPECT_EQ("the user's own", ReadText(file));
    ::DeleteFileA(file.c_str());
}

// On a small disk that the host step mounts and names in
// VLW_INSTRUMENTS_SMALL_DISK: the disk fills while the definitions are
// written, the failure is reported and the old MASTER.INS stays whole.
TEST_F(InstrumentFiles, ADiskThatFillsKeepsThePreviousMasterIns)
{
    const char* disk = std::getenv("VLW_INSTRUMENTS_SMALL_DISK");
    if (!disk || !*disk)
        GTEST_SKIP() << "runs in the host step instrdefs.full_disk";
    const std::string master = std::string(disk) + "\\MASTER.INS";
    const std::string filler = std::string(disk) + "\\filler.bin";
    ASSERT_TRUE(WriteInstrumentFileSafely(master.c_str()));
    const std::string before = ReadText(master);
    // Fill the disk but for a few kilobytes.
    {
        HANDLE file = ::CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        std::vector<char> block(4096, 'x');
        DWORD written = 0;
        while (::WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
               written == block.size())
        {
        }
        ::CloseHandle(file);
        ULARGE_INTEGER freeBytes = {};
        ASSERT_TRUE(::GetDiskFreeSpaceExA(disk, &freeBytes, nullptr, nullptr));
        ASSERT_LT(freeBytes.QuadPart, 8192u);
    }
    // A list far larger than what is left.
    CNameList* big = nullptr;
    ASSERT_TRUE(SeqGetThePatchNames()->Find("Synth Bank A", &big));
    for (int i = 2; i < 128; ++i)
        big->Set(i, "A patch name long enough to fill the small disk quickly, line after line");
    s_boxes.clear();
    EXPECT_FALSE(WriteInstrumentFileSafely(master.c_str()));
    EXPECT_TRUE(BoxShown("Unable to write the instrument definitions"));
    EXPECT_EQ(before, ReadText(master));
    // Nothing of the new file is left beside it.
    EXPECT_EQ((std::set<std::string>{"MASTER.INS", "filler.bin"}), FolderFileNames(disk));
    ::DeleteFileA(filler.c_str());
    ::DeleteFileA(master.c_str());
}

// On the same small disk: an export over an earlier one that fills the disk
// keeps the earlier file and says that the export failed.
TEST_F(InstrumentFiles, ADiskThatFillsKeepsAnEarlierExport)
{
    const char* disk = std::getenv("VLW_INSTRUMENTS_SMALL_DISK");
    if (!disk || !*disk)
        GTEST_SKIP() << "runs in the host step instrdefs.full_disk";
    const std::string exported = std::string(disk) + "\\drums.ins";
    const std::string filler = std::string(disk) + "\\filler.bin";
    WriteText(exported, "an earlier export");
    ASSERT_TRUE(FillDiskToTheLastByte(filler));
    s_boxes.clear();
    EXPECT_FALSE(ExportInstrumentTo(Instrument("Drum Box"), exported.c_str()));
    EXPECT_TRUE(BoxShown("Unable to export"));
    EXPECT_EQ("an earlier export", ReadText(exported));
    ::DeleteFileA(filler.c_str());
    ::DeleteFileA(exported.c_str());
}
