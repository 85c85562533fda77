// The plug-in list: which filters it keeps, their order and registry
// descriptions, the "ActiveMovie" pop-up in Edit > Audio, the commands'
// enabling and status text, and the plug-ins' help through the viewer seam.
// The descriptions are read in the shell's sandbox (its own classes root);
// the discovery through the filter mapper runs with the effect module
// registered in the test prefix.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/effects/plugins/PlugInMenu.h"
#include "src32/wnx/effects/tests/HelpViewerRecorder.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/ui/PropPagesDialog.h"
#include "util/settings/RegKeyBase.h"

namespace {

// Two class ids that differ from kAcceptedPlugInClsid. The list must drop both, whatever friendly
// name they are reported with.
const CLSID kOtherPcmFilter = {0x12345678, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
const CLSID kSkippedFilter = {0x52B63860, 0xDC93, 0x11CE, {0xA0, 0x99, 0x00, 0xAA, 0x00, 0x47, 0x9A, 0x58}};
// Relative to HKEY_CLASSES_ROOT. A description written under this key is expected on entries of
// kAcceptedPlugInClsid, so the key must stay the one the list reads for that class.
const char kDescriptionKey[] = "NorvantaPlugIns\\{851392E0-DB55-11D0-835E-00609779959B}";

// A selection that is only empty or not.
class StubSelection : public CSelection
{
public:
    // Pass 1 for an empty selection and 0 for one with something in it; IsEmpty hands the number
    // back unchanged. The base class gets no sequence, so IsEmpty is the one answer that carries
    // meaning here.
    explicit StubSelection(int empty) : CSelection(nullptr), m_empty(empty) {}
    CSelection* Clone(CSeq*) override { return nullptr; }
    int IsEmpty() override { return m_empty; }
    void SelectAll() override {}
    void SelectNone() override {}
    void SetTickRange(long, long) override {}
    int MakeSnapshot(CDuperSwapper**, CSelection**) override { return 0; }
    void SyncWithMirror(CSelection*, CStream*, CStream*, int) override {}

private:
    int m_empty;
};

using effectstest::g_helpCalls;
using effectstest::RecordingHelpViewer;

// Returns void because ASSERT_EQ needs that. A failure leaves this helper but not the calling
// test, which then goes on without a description. The string sizes count the closing zero, as
// REG_SZ data should.
void WriteDescription(const char* description, const char* helpFile, DWORD topic, bool withTopic)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyA(HKEY_CLASSES_ROOT, kDescriptionKey, &key));
    ::RegSetValueExA(key, "Description", 0, REG_SZ, reinterpret_cast<const BYTE*>(description),
                     static_cast<DWORD>(std::strlen(description) + 1));
    ::RegSetValueExA(key, "HelpFilePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(helpFile),
                     static_cast<DWORD>(std::strlen(helpFile) + 1));
    // Without a topic the value is left out rather than written as 0, so a test can tell an absent
    // topic (-1 in the entry) from a stored one. The topic argument is then ignored.
    if (withTopic)
        ::RegSetValueExA(key, "HelpFileTopic", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&topic), sizeof topic);
    ::RegCloseKey(key);
}

// Gives an empty string when there is no item at that position, because the buffer starts out
// empty and a failed read leaves it so.
std::string MenuText(HMENU menu, int position)
{
    char text[256] = "";
    ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The list is emptied around every test.
class PlugInListTest : public ShellSandbox
{
protected:
    void SetUp() override
    {
        // The sandbox comes first, so that whatever is set up after it already sees the sandbox's
        // classes root.
        ShellSandbox::SetUp();
        ASSERT_EQ(1, InitPlugInSupport());
        // The recorder's calls are kept in a global that outlives a test. Uncleared, the counts
        // checked below would include calls of earlier tests.
        g_helpCalls.clear();
        SetPlugInHelpViewer(RecordingHelpViewer);
    }
    void TearDown() override
    {
        // The viewer, the open dialog and the disabled registry keys are all global state. They
        // are reset here even when an assertion ended the test early, so that nothing reaches the
        // next one.
        SetPlugInHelpViewer(nullptr);
        SetOpenPlugInDialog(nullptr);
        TermPlugInSupport();
        UninitializePlugInCom();
        CRegKeyBase::EnableAll();
        ShellSandbox::TearDown();
    }
};

} // namespace

TEST_F(PlugInListTest, KeepsOnlyTheEffectModulesFilterOfWhatTheMapperReports)
{
    // The accepted filter comes last of the three, so a list that simply took the first candidate
    // would fail here.
    AddPlugInCandidates({{kSkippedFilter, L"Skipped"},
                         {kOtherPcmFilter, L"Another PCM Filter"},
                         {kAcceptedPlugInClsid, L"QFX Audio Effects Pack"}});

    ASSERT_EQ(1, GetPlugInCount());
    // Commands are numbered from 600 in list order: the first entry answers to 600, a second would
    // answer to 601. The menu text is the reported name with "..." added.
    const CPlugIn* entry = GetPlugInOfCommand(600);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ("QFX Audio Effects Pack...", entry->m_strName);
    EXPECT_TRUE(IsEqualCLSID(kAcceptedPlugInClsid, entry->m_clsid));
    EXPECT_TRUE(IsEqualIID(kPlugInFilterIid, entry->m_iid));
    // Being listed does not create the filter; the entry holds no instance yet.
    EXPECT_EQ(nullptr, entry->m_pFilter);
    EXPECT_EQ(1, IsPlugInCommand(600));
    EXPECT_EQ(0, IsPlugInCommand(601));
    EXPECT_EQ(0, IsPlugInCommand(599));
}

TEST_F(PlugInListTest, EntriesAreSortedByNameIgnoringCaseWithANewEqualNameFirst)
{
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"beta"}, {kAcceptedPlugInClsid, L"Alpha"}});
    // A second call adds to the list instead of replacing it. "alpha" equals "Alpha" when case is
    // ignored and goes in front of it, which gives alpha at 600, Alpha at 601 and beta at 602.
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"alpha"}});

    ASSERT_EQ(3, GetPlugInCount());
    EXPECT_EQ("alpha...", GetPlugInOfCommand(600)->m_strName);
    EXPECT_EQ("Alpha...", GetPlugInOfCommand(601)->m_strName);
    EXPECT_EQ("beta...", GetPlugInOfCommand(602)->m_strName);
}

TEST_F(PlugInListTest, ANameThatDoesNotFitIsPassedOverAndTheListStopsAt99)
{
    // A name of 200 characters is left out altogether, not cut short, so the count stays 0.
    AddPlugInCandidates({{kAcceptedPlugInClsid, std::wstring(200, L'x')}});
    EXPECT_EQ(0, GetPlugInCount());

    // Equal names are not merged: of 120 candidates called "Reverb" 99 are kept. The last of them
    // has command 600 + 99 - 1 = 698, and 699 belongs to no entry.
    std::vector<PlugInCandidate> many(120, PlugInCandidate{kAcceptedPlugInClsid, L"Reverb"});
    AddPlugInCandidates(many);
    EXPECT_EQ(99, GetPlugInCount());
    EXPECT_EQ(1, IsPlugInCommand(698));
    EXPECT_EQ(0, IsPlugInCommand(699));
}

TEST_F(PlugInListTest, DescriptionAndHelpComeFromTheRegistryAndDefaultWhenAbsent)
{
    // No key has been written yet. With no help file known, ShowPlugInHelp returns 0 and never
    // reaches the viewer.
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"Without Key"}});
    EXPECT_EQ("", GetPlugInDescription(600));
    EXPECT_EQ(-1, GetPlugInOfCommand(600)->m_nHelpTopic);
    EXPECT_EQ(0, ShowPlugInHelp(600, 0));
    EXPECT_TRUE(g_helpCalls.empty());
    // Empties the list, so that the entry added next is at 600 again and not beside the old one.
    TermPlugInSupport();

    WriteDescription("Reverb and chorus", "QFX.HLP", 0, false);
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"With Key"}});
    EXPECT_EQ("Reverb and chorus", GetPlugInDescription(600));
    EXPECT_EQ("", GetPlugInDescription(601));
    EXPECT_EQ("QFX.HLP", GetPlugInOfCommand(600)->m_strHelpFile);
    // The key exists this time but has no topic value, and the entry keeps -1.
    EXPECT_EQ(-1, GetPlugInOfCommand(600)->m_nHelpTopic);
}

TEST_F(PlugInListTest, SafeModeReadsNoDescriptions)
{
    WriteDescription("Reverb and chorus", "C:\\Help\\QFX.HLP", 12, true);
    // The keys are disabled only while the candidate is added and enabled again before the checks.
    // The fields stay empty although the key holds all three values, which shows that they are
    // read on adding and not when asked for.
    CRegKeyBase::DisableAll();
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX"}});
    CRegKeyBase::EnableAll();

    ASSERT_EQ(1, GetPlugInCount());
    EXPECT_EQ("", GetPlugInDescription(600));
    EXPECT_EQ("", GetPlugInOfCommand(600)->m_strHelpFile);
    EXPECT_EQ(-1, GetPlugInOfCommand(600)->m_nHelpTopic);
}

TEST_F(PlugInListTest, HelpOpensABareNameBesideTheProgramAtItsContents)
{
    WriteDescription("", "QFX.HLP", 0, false);
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX"}});

    // The second argument tells who asks: 1 for the frame, 0 for the plug-in's dialog. No dialog
    // is open here, so the frame's request opens the file itself.
    EXPECT_EQ(1, ShowPlugInHelp(600, 1));
    ASSERT_EQ(1u, g_helpCalls.size());
    EXPECT_EQ(ProgramFile("QFX.HLP"), g_helpCalls[0].file);
    // With the topic at -1 the file opens at its contents; a stored topic gives HELP_CONTEXT with
    // the topic as data, as the next test checks with 12.
    EXPECT_EQ(static_cast<UINT>(HELP_CONTENTS), g_helpCalls[0].command);
    EXPECT_EQ(0, ShowPlugInHelp(601, 1));
}

TEST_F(PlugInListTest, HelpOpensAFullPathAtItsTopic)
{
    WriteDescription("", "C:\\Help\\QFX.HLP", 12, true);
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX"}});

    EXPECT_EQ(1, ShowPlugInHelp(600, 0));
    ASSERT_EQ(1u, g_helpCalls.size());
    // A name that already has a directory is passed on unchanged, without the program's folder in
    // front.
    EXPECT_EQ("C:\\Help\\QFX.HLP", g_helpCalls[0].file);
    EXPECT_EQ(static_cast<UINT>(HELP_CONTEXT), g_helpCalls[0].command);
    EXPECT_EQ(12u, g_helpCalls[0].data);
}

TEST_F(PlugInListTest, FrameHelpWhileAPlugInDialogIsOpenGoesToTheDialogsHelpButton)
{
    WriteDescription("", "QFX.HLP", 0, false);
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX"}});
    // A plain static control stands in for the dialog. It is enough that the handle is a window of
    // this thread, whose queue the test can read.
    HWND dialog = ::CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, dialog);
    SetOpenPlugInDialog(dialog);

    EXPECT_EQ(1, ShowPlugInHelp(600, 1));
    EXPECT_TRUE(g_helpCalls.empty());
    MSG message = {};
    // PeekMessage returns posted messages only. A command that was sent would have gone straight
    // to the window procedure and not be found here.
    ASSERT_TRUE(::PeekMessageA(&message, dialog, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(32536u, LOWORD(message.wParam));

    // From the dialog itself the help file opens.
    EXPECT_EQ(1, ShowPlugInHelp(600, 0));
    EXPECT_EQ(1u, g_helpCalls.size());
    ::DestroyWindow(dialog);
}

TEST_F(PlugInListTest, TheCommandIsEnabledOnlyWithSomethingSelected)
{
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX"}});
    // The argument means "empty", so 1 is the selection with nothing in it and 0 the one with
    // something.
    StubSelection empty(1), something(0);

    EXPECT_EQ(0, IsPlugInCommandEnabled(600, nullptr));
    EXPECT_EQ(0, IsPlugInCommandEnabled(600, &empty));
    EXPECT_EQ(1, IsPlugInCommandEnabled(600, &something));
    // A selection alone is not enough: 601 has no entry behind it and stays disabled.
    EXPECT_EQ(0, IsPlugInCommandEnabled(601, &something));
}

TEST_F(PlugInListTest, TheActiveMoviePopupComesFirstInEditAudioThenASeparator)
{
    HMENU bar = ::LoadMenuA(::GetModuleHandleA(nullptr), "NORVBRIX");
    ASSERT_NE(nullptr, bar);
    HMENU audio = FindEditAudioMenu(bar, false);
    ASSERT_NE(nullptr, audio);
    EXPECT_EQ(static_cast<UINT>(CMD_AUDIO_REVERSE), ::GetMenuItemID(audio, 0));
    const int before = ::GetMenuItemCount(audio);

    AddPlugInMenuItems(audio);
    EXPECT_EQ(before, ::GetMenuItemCount(audio)) << "an empty list inserts nothing";

    AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX Audio Effects Pack"}});
    AddPlugInMenuItems(audio);
    // Two items are added, the pop-up at 0 and the separator at 1, so the Reverse command that was
    // first is now at 2.
    ASSERT_EQ(before + 2, ::GetMenuItemCount(audio));
    EXPECT_EQ("ActiveMovie", MenuText(audio, 0));
    HMENU popup = ::GetSubMenu(audio, 0);
    ASSERT_NE(nullptr, popup);
    ASSERT_EQ(1, ::GetMenuItemCount(popup));
    EXPECT_EQ(600u, ::GetMenuItemID(popup, 0));
    EXPECT_EQ("QFX Audio Effects Pack...", MenuText(popup, 0));
    MENUITEMINFOA separator = {};
    separator.cbSize = sizeof separator;
    // Only the item's type is asked for. The TRUE in the call makes the 1 a position and not a
    // command id.
    separator.fMask = MIIM_FTYPE;
    ASSERT_TRUE(::GetMenuItemInfoA(audio, 1, TRUE, &separator));
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
    EXPECT_EQ(static_cast<UINT>(CMD_AUDIO_REVERSE), ::GetMenuItemID(audio, 2));
    ::DestroyMenu(bar);
}

TEST_F(PlugInListTest, AMaximisedViewsSystemMenuMovesTheEditMenuOneOn)
{
    HMENU bar = ::LoadMenuA(::GetModuleHandleA(nullptr), "NORVBRIX");
    ASSERT_NE(nullptr, bar);
    HMENU audio = FindEditAudioMenu(bar, false);
    ::InsertMenuA(bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), "");
    // The flag says that a system menu stands in front of the bar's own menus. The same handle as
    // before the insertion must come back, although Edit is now one position further on.
    EXPECT_EQ(audio, FindEditAudioMenu(bar, true));
    EXPECT_EQ(nullptr, FindEditAudioMenu(nullptr, false));
    HMENU noAudio = ::CreateMenu();
    ::AppendMenuA(noAudio, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), "&File");
    ::AppendMenuA(noAudio, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), "&Edit");
    // An Edit menu without an Audio pop-up gives null, not some other pop-up.
    EXPECT_EQ(nullptr, FindEditAudioMenu(noAudio, false));
    ::DestroyMenu(noAudio);
    ::DestroyMenu(bar);
}

// Outside the sandbox: the filter mapper and the module's registration
// use the prefix's own classes root.
TEST(PlugInDiscovery, TheRegisteredEffectModuleIsFoundWithItsDescription)
{
    ASSERT_EQ(1, InitPlugInSupport());
    CEffectrixRegistration registration;
    ASSERT_EQ(S_OK, registration.GetResult());
    // Checked apart from the discovery, so that a failed registration is not mistaken for a fault
    // in the list.
    ASSERT_TRUE(MapperEntry(kAcceptedPlugInClsid).found);

    EXPECT_EQ(1, DiscoverPlugIns());
    ASSERT_EQ(1, GetPlugInCount());
    const CPlugIn* entry = GetPlugInOfCommand(600);
    EXPECT_TRUE(IsEqualCLSID(kAcceptedPlugInClsid, entry->m_clsid));
    EXPECT_EQ("QFX Audio Effects Pack...", entry->m_strName);
    // The expected text is read straight from the registry. The test therefore holds whether or
    // not the key exists: without it both sides are empty.
    char description[MAX_PATH] = "";
    HKEY key = nullptr;
    std::string expected;
    if (::RegOpenKeyA(HKEY_CLASSES_ROOT, kDescriptionKey, &key) == ERROR_SUCCESS)
    {
        DWORD bytes = sizeof description;
        if (::RegQueryValueExA(key, "Description", nullptr, nullptr, reinterpret_cast<BYTE*>(description), &bytes) ==
            ERROR_SUCCESS)
            expected = description;
        ::RegCloseKey(key);
    }
    EXPECT_EQ(expected, GetPlugInDescription(600));
    TermPlugInSupport();
    UninitializePlugInCom();
}
