// The "Window Layouts" dialog driven as a user would: its owner-drawn list
// of both folders, Load with and without closing the open views, Add,
// Rename and Delete reaching the files, and Close changing nothing.
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/LayoutFixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/layouts/LayoutDialog.h"
#include "src32/wnx/shell/layouts/LayoutFiles.h"
#include "src32/wnx/shell/layouts/LayoutList.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "tests/support/shots/WindowShot.h"

namespace {

const char kDialogCaption[] = "Window Layouts";

class LayoutDialogTest : public LayoutFixture
{
protected:
    // The base SetUp has to come first, because useFolders builds its folder names from the path
    // made there.
    void SetUp() override
    {
        LayoutFixture::SetUp();
        useFolders();
    }

    // A layout file of one view of type with state; no view stays open.
    void writeLayout(const std::string& path, int type, long state)
    {
        // Views left open would be written into the file too, so they are closed first and the
        // layout holds exactly one view.
        CloseClosableViews();
        // A failed ASSERT leaves only this helper, not the calling test. The test then goes on
        // without the file and fails at its own checks.
        ASSERT_NE(nullptr, open(type, state));
        ASSERT_EQ(1, WriteLayoutFile(path.c_str()));
        CloseClosableViews();
    }
    // The list shows the bare name; folder and extension tell a window layout from a panel file.
    std::string layoutPath(const char* name) const
    {
        return Settings.layoutFileDir + "\\" + name + ".NorvantaWindowLayout";
    }
    std::string panelPath(const char* name) const
    {
        return Settings.panorixFileDir + "\\" + name + ".NorvantaPanorix";
    }
    static bool exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    // Reads what is stored for the current user, not the variable in memory, so a test can tell
    // whether the dialog wrote the switch. The tests expect 0xDEADBEEF for a switch that was not
    // written.
    static DWORD storedSwitch(const char* name)
    {
        return DwordValue(HKEY_CURRENT_USER, std::string(kProductKey) + "\\Window Layouts", name);
    }
};

TEST_F(LayoutDialogTest, TheListShowsBothFoldersOwnerDrawnAndLoadFollowsTheCloseSwitch)
{
    // In the first case the old view closes and the loaded one stands alone. In the second the
    // switch is clicked off, so the old view stays below the loaded one. In the third it is
    // clicked on, yet the old view stays as well, because the pick is a panel file and the switch
    // does not apply to it.
    const struct
    {
        bool closeOldBefore;
        bool closeOld; // the check box is clicked when it differs
        int pick; // 0 the panel file "alpha", 1 the window layout "Mixing"
        bool byDoubleClick;
        // (type, loaded state) from the top; -1 for the view the test opened
        std::vector<std::pair<int, long>> views;
    } cases[] = {
        {true, true, 1, false, {{1, 11}}},
        {true, false, 1, true, {{1, 11}, {0, -1}}},
        {false, true, 0, true, {{2, 22}, {0, -1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "close old " << c.closeOld << ", pick " << c.pick);
        // Both files are written again in each round. writeLayout closes the open views, so the
        // test's own view has to be opened after these two calls.
        writeLayout(layoutPath("Mixing"), 1, 11);
        writeLayout(panelPath("alpha"), 2, 22);
        open(0, 5);
        OnLoadCloseOld = c.closeOldBefore ? 1 : 0;
        // Read before the dialog runs, since an earlier round may have stored a value. A round
        // without a click must leave exactly this one.
        const DWORD storedBefore = storedSwitch("OnLoadCloseOld");
        std::vector<std::string> items;
        std::vector<LRESULT> kinds;
        // -2 is neither an index nor LB_ERR, so a step that did not run cannot pass for a result.
        LRESULT selected = -2, itemHeight = 0;
        LONG style = 0;
        BOOL loadEnabled = FALSE;
        DialogScript script({
            {kDialogCaption,
             [&](HWND dialog) {
                 HWND list = ::GetDlgItem(dialog, IDC_LAYOUT_LIST);
                 style = ::GetWindowLongA(list, GWL_STYLE);
                 itemHeight = ::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
                 selected = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
                 for (int i = 0; i < ::SendMessageA(list, LB_GETCOUNT, 0, 0); ++i)
                 {
                     items.push_back(DialogScript::ItemText(dialog, IDC_LAYOUT_LIST, i));
                     // The item data tells the two kinds of entry apart: 1 for a window layout, 2
                     // for a panel file.
                     kinds.push_back(::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
                 }
                 loadEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK));
                 // BM_CLICK makes the button notify the dialog as a user's click does.
                 // CheckDlgButton would change the mark without a notification, and the dialog
                 // would not store the switch.
                 if (c.closeOld != (::IsDlgButtonChecked(dialog, IDC_LAYOUT_CLOSE_OLD) == BST_CHECKED))
                     ::SendDlgItemMessageA(dialog, IDC_LAYOUT_CLOSE_OLD, BM_CLICK, 0, 0);
                 // The index works as a name here because the list is sorted: 0 is "alpha" and 1
                 // is "Mixing".
                 DialogScript::SelectItem(dialog, IDC_LAYOUT_LIST, c.pick);
                 if (c.pick == 1 && !c.closeOld)
                     vlwtest::SaveWindowShot(dialog, L"WindowLayoutsDialog");
                 // A double-click on an entry and the Load button must have the same effect, so
                 // the cases use both.
                 if (c.byDoubleClick)
                     DialogScript::Command(dialog, IDC_LAYOUT_LIST, LBN_DBLCLK);
                 else
                     DialogScript::Command(dialog, IDOK);
             }},
        });
        // The dialog returns 1 when something was loaded and 0 when it was closed or the load
        // failed.
        EXPECT_EQ(1, LayoutDialog(m_frame->frame));
        EXPECT_EQ(1u, script.Done());
        EXPECT_FALSE(script.Stalled());

        // The list box sorts without regard to case, and entries of both folders are mixed. The
        // panel file therefore comes first, and the kinds below follow the same order.
        EXPECT_EQ((std::vector<std::string>{"alpha", "Mixing"}), items);
        EXPECT_EQ((std::vector<LRESULT>{2, 1}), kinds);
        EXPECT_EQ(0, selected) << "the first entry is selected";
        EXPECT_TRUE(loadEnabled);
        EXPECT_TRUE(style & LBS_OWNERDRAWFIXED);
        EXPECT_TRUE(style & LBS_SORT);
        EXPECT_EQ(kLayoutItemHeight, itemHeight);

        EXPECT_EQ(c.views, shown());
        EXPECT_EQ(c.closeOld ? 1 : 0, OnLoadCloseOld);
        // A click stores the switch at once; an untouched one is not written.
        EXPECT_EQ(c.closeOld == c.closeOldBefore ? storedBefore : (c.closeOld ? 1u : 0u),
                  storedSwitch("OnLoadCloseOld"));
        // Loading a panel file records its name, while after a window layout the name is empty.
        EXPECT_STREQ(c.pick == 0 ? "alpha" : "", GetLastLayoutName());
        CloseClosableViews();
    }
}

// The switch to close old views is on, as the base SetUp sets it. That the view is still there
// afterwards shows that the file is rejected before any view is closed.
TEST_F(LayoutDialogTest, ADamagedLayoutIsReportedAndClosesNothing)
{
    const char garbage[] = "not a layout at all";
    // The stream is a temporary that is destroyed at the end of this statement. This closes the
    // file, so its content is complete before the dialog reads it.
    std::ofstream(layoutPath("Broken"), std::ios::binary).write(garbage, sizeof garbage);
    open(0, 5);
    // The list has a single entry, already selected when the dialog opens, so OK loads it without
    // a pick.
    DialogScript script({{kDialogCaption, [](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
    EXPECT_EQ(0, LayoutDialog(m_frame->frame));
    EXPECT_FALSE(script.Stalled());
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_NE(std::string::npos, s_boxes[0].text.find("Broken.NorvantaWindowLayout")) << s_boxes[0].text;
    // -1 means that the view has loaded no state: it is the one opened above and not a new one
    // from the file.
    EXPECT_EQ((std::vector<std::pair<int, long>>{{0, -1}}), shown());
}

// Each prompt runs inside a command of the dialog, so the script goes back and forth between the
// two captions. The dialog's next step runs after the prompt has closed and shows its result.
TEST_F(LayoutDialogTest, AddRenameAndDeleteThroughTheDialogReachTheFiles)
{
    open(1, 11);
    std::string addCaption, renameCaption, renamePreset;
    std::vector<std::string> afterAdd, afterRename, afterDelete;
    LRESULT selectedAfterAdd = -2, selectedAfterRename = -2;
    BOOL loadAfterDelete = TRUE;
    const auto items = [](HWND dialog) {
        std::vector<std::string> list;
        for (int i = 0; i < ::SendDlgItemMessageA(dialog, IDC_LAYOUT_LIST, LB_GETCOUNT, 0, 0); ++i)
            list.push_back(DialogScript::ItemText(dialog, IDC_LAYOUT_LIST, i));
        return list;
    };
    // The text must be in the field before OK is sent, because the prompt ends with that command.
    const auto answer = [](HWND prompt, const char* text) {
        ::SetDlgItemTextA(prompt, IdPromptField, text);
        DialogScript::Command(prompt, IDOK);
    };
    DialogScript script({
        {kDialogCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDC_LAYOUT_ADD); }},
        {"New Global Layout",
         [&](HWND prompt) {
             addCaption = DialogScript::WindowText(prompt);
             // The spaces around the name are there to show that the dialog trims them.
             answer(prompt, "  Mixing ");
         }},
        {kDialogCaption,
         [&](HWND dialog) {
             afterAdd = items(dialog);
             selectedAfterAdd = ::SendDlgItemMessageA(dialog, IDC_LAYOUT_LIST, LB_GETCURSEL, 0, 0);
             // Rename and the later Delete act on the selected entry. No step picks one, so both
             // depend on the dialog selecting the entry it has just added or renamed.
             DialogScript::Command(dialog, IDC_LAYOUT_RENAME);
         }},
        {"Rename Existing Layout",
         [&](HWND prompt) {
             renameCaption = DialogScript::WindowText(prompt);
             renamePreset = DialogScript::WindowText(::GetDlgItem(prompt, IdPromptField));
             answer(prompt, "Drums");
         }},
        {kDialogCaption,
         [&](HWND dialog) {
             afterRename = items(dialog);
             selectedAfterRename = ::SendDlgItemMessageA(dialog, IDC_LAYOUT_LIST, LB_GETCURSEL, 0, 0);
             DialogScript::Command(dialog, IDC_LAYOUT_DELETE);
         }},
        {kDialogCaption,
         [&](HWND dialog) {
             afterDelete = items(dialog);
             // With the last entry deleted there is nothing to load, so the Load button must be
             // disabled.
             loadAfterDelete = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK));
             DialogScript::Command(dialog, IDCANCEL);
         }},
    });
    EXPECT_EQ(0, LayoutDialog(m_frame->frame));
    EXPECT_EQ(6u, script.Done());
    EXPECT_FALSE(script.Stalled());

    EXPECT_EQ("New Global Layout", addCaption);
    EXPECT_EQ((std::vector<std::string>{"Mixing"}), afterAdd) << "the name is trimmed";
    EXPECT_EQ(0, selectedAfterAdd);
    EXPECT_EQ("Rename Existing Layout", renameCaption);
    EXPECT_EQ("Mixing", renamePreset);
    EXPECT_EQ((std::vector<std::string>{"Drums"}), afterRename);
    EXPECT_EQ(0, selectedAfterRename);
    EXPECT_TRUE(afterDelete.empty());
    EXPECT_FALSE(loadAfterDelete);
    // Neither Add nor Rename met an existing name, so neither of them had to ask about replacing a
    // file.
    ASSERT_EQ(1u, s_boxes.size()) << "only the delete question";
    EXPECT_EQ(Text(IDS_LAYOUT_DELETE) + "\"Drums\"", s_boxes[0].text);
    EXPECT_FALSE(exists(layoutPath("Mixing")));
    EXPECT_FALSE(exists(layoutPath("Drums")));
    EXPECT_EQ((std::vector<std::pair<int, long>>{{1, -1}}), shown()) << "Close loads nothing";
}

// The sorted list is a, b, c, with c in the panel folder. The first half answers each question
// with Cancel and must leave the files alone; the second half deletes b and then c and follows the
// selection.
TEST_F(LayoutDialogTest, DeletingSelectsTheNextEntryAndCancelledQuestionsAndCloseChangeNothing)
{
    writeLayout(layoutPath("a"), 1, 1);
    writeLayout(layoutPath("b"), 1, 2);
    writeLayout(panelPath("c"), 2, 3);
    open(0, 5);
    // Static, because the message box function below is a plain function pointer and its lambda
    // can capture nothing. It is set again in the next line, as a static keeps its value between
    // runs.
    static int s_okCancelAnswer;
    s_okCancelAnswer = IDCANCEL;
    // Replaces the recorder for this test so that the answer can change halfway. The earlier
    // function is returned here and has to be put back after the dialog.
    const ShellMessageBoxFn recorder = SetShellMessageBoxFunction([](HWND, const char* text, const char*, UINT) {
        s_boxes.push_back({text ? text : "", "", 0});
        return s_okCancelAnswer;
    });
    std::vector<std::string> selectedNames;
    BOOL closeOldChecked = FALSE, fromWrkChecked = FALSE;
    // An empty selection gives "(none)", which cannot be mistaken for one of the names here.
    const auto selectedName = [](HWND dialog) {
        const LRESULT i = ::SendDlgItemMessageA(dialog, IDC_LAYOUT_LIST, LB_GETCURSEL, 0, 0);
        return i < 0 ? std::string("(none)") : DialogScript::ItemText(dialog, IDC_LAYOUT_LIST, static_cast<int>(i));
    };
    DialogScript script({
        // Delete answered Cancel: the file stays.
        {kDialogCaption,
         [&](HWND dialog) {
             closeOldChecked = ::IsDlgButtonChecked(dialog, IDC_LAYOUT_CLOSE_OLD) == BST_CHECKED;
             fromWrkChecked = ::IsDlgButtonChecked(dialog, IDC_LAYOUT_FROM_WRK) == BST_CHECKED;
             // Index 1 is "b" in the sorted list.
             DialogScript::SelectItem(dialog, IDC_LAYOUT_LIST, 1);
             DialogScript::Command(dialog, IDC_LAYOUT_DELETE);
         }},
        // Add cancelled at its prompt writes nothing.
        {kDialogCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDC_LAYOUT_ADD); }},
        {"New Global Layout", [&](HWND prompt) { DialogScript::Command(prompt, IDCANCEL); }},
        // Rename to the name of an existing entry, the question cancelled.
        {kDialogCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDC_LAYOUT_RENAME); }},
        {"Rename Existing Layout",
         [&](HWND prompt) {
             ::SetDlgItemTextA(prompt, IdPromptField, "C");
             // "C" differs from the panel file "c" only in case and lies in the other folder. It
             // still counts as an existing name and leads to the question about replacing.
             DialogScript::Command(prompt, IDOK);
         }},
        // Now Delete with OK: the entry after "b" is selected; deleting the
        // last one selects the one before it.
        {kDialogCaption,
         [&](HWND dialog) {
             selectedNames.push_back(selectedName(dialog));
             // Set before the command is sent, because the question is asked while the command
             // runs. Both deletes from here on are answered with OK.
             s_okCancelAnswer = IDOK;
             DialogScript::Command(dialog, IDC_LAYOUT_DELETE);
         }},
        {kDialogCaption,
         [&](HWND dialog) {
             selectedNames.push_back(selectedName(dialog));
             DialogScript::Command(dialog, IDC_LAYOUT_DELETE);
         }},
        {kDialogCaption,
         [&](HWND dialog) {
             selectedNames.push_back(selectedName(dialog));
             DialogScript::Command(dialog, IDCANCEL);
         }},
    });
    EXPECT_EQ(0, LayoutDialog(m_frame->frame));
    // Put back before the checks, since an ASSERT that fails below would leave the test early and
    // skip it.
    SetShellMessageBoxFunction(recorder);
    EXPECT_EQ(8u, script.Done());
    EXPECT_FALSE(script.Stalled());
    EXPECT_TRUE(closeOldChecked);
    EXPECT_TRUE(fromWrkChecked);

    // One box for the cancelled delete, one for the cancelled rename and two for the real deletes.
    // The Add cancelled at its prompt asks nothing.
    ASSERT_EQ(4u, s_boxes.size());
    EXPECT_EQ(Text(IDS_LAYOUT_DELETE) + "\"b\"", s_boxes[0].text);
    EXPECT_EQ("Replace existing layout? : \"C\"", s_boxes[1].text);
    EXPECT_EQ(Text(IDS_LAYOUT_DELETE) + "\"b\"", s_boxes[2].text);
    EXPECT_EQ(Text(IDS_LAYOUT_DELETE) + "\"c\"", s_boxes[3].text);
    // After the cancelled questions "b" is still selected. Deleting it moves to "c"; deleting "c",
    // the last entry, moves back to "a".
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), selectedNames);
    EXPECT_TRUE(exists(layoutPath("a")));
    EXPECT_FALSE(exists(layoutPath("b")));
    EXPECT_FALSE(exists(layoutPath("C")));
    EXPECT_FALSE(exists(panelPath("c")));
    EXPECT_EQ((std::vector<std::pair<int, long>>{{0, -1}}), shown()) << "Close loads nothing";
    EXPECT_EQ(0xDEADBEEFu, storedSwitch("OnLoadCloseOld")) << "untouched switches are not written";
}

} // namespace
