// The program's undo history: the "MaxUndoSteps" setting read at every
// recorded action, the Undo and Redo menu texts, and the "Undo History"
// dialog driven as a user would (rows, "<start>", Clear, Cancel).
#include <gtest/gtest.h>

#include "src32/wnx/edit/tests/UndoSandbox.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "tests/support/shots/WindowShot.h"

namespace {

class UndoHistoryTest : public UndoSandbox
{
protected:
    FakeUndoAction* record(const std::string& name)
    {
        FakeUndoAction* action = new FakeUndoAction(&log, name);
        EXPECT_TRUE(AddUndoAction(action));
        return action;
    }
    void setMaxSteps(const char* value)
    {
        ::WritePrivateProfileStringA(kIniSection, "MaxUndoSteps", value, GetIniPath());
    }
    std::string undoText()
    {
        std::string text;
        GetUndoMenuText(text);
        return text;
    }
    std::string redoText()
    {
        std::string text;
        GetRedoMenuText(text);
        return text;
    }
};

TEST_F(UndoHistoryTest, TheSettingIsReadAgainAtEveryRecordedAction)
{
    for (int i = 0; i < 5; ++i)
        record("a");
    EXPECT_EQ(5, GetUndoActionCount()) << "128 when the setting is missing";
    setMaxSteps("3");
    record("b");
    EXPECT_EQ(5, GetUndoActionCount()) << "above the new bound: one out, one in";
    EXPECT_EQ(1, log.deleted);
    setMaxSteps("2");
    record("c");
    record("d");
    EXPECT_EQ(5, GetUndoActionCount());
    EXPECT_EQ(3, log.deleted);
    setMaxSteps("nonsense");
    record("e");
    EXPECT_EQ(6, GetUndoActionCount()) << "a value that is no number gives the default";
}

TEST_F(UndoHistoryTest, MenuTextsNameTheActionEachStepWouldTake)
{
    EXPECT_EQ("Undo \tCtrl+Z", undoText());
    EXPECT_EQ("Redo \tCtrl+A", redoText());
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());

    record("Cut");
    FakeUndoAction* paste = record("Paste");
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("Undo Cut\tCtrl+Z", undoText());
    EXPECT_EQ("Redo Paste\tCtrl+A", redoText());

    paste->canRedo = false;
    EXPECT_EQ("Redo Paste\tCtrl+A", redoText()) << "named even when it cannot be redone";
    EXPECT_FALSE(CanRedo());
}

TEST_F(UndoHistoryTest, ClearingEmptiesTheHistory)
{
    record("one");
    record("two");
    ClearUndoHistory();
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_EQ(0, GetUndoPosition());
    EXPECT_EQ(2, log.deleted);
    EXPECT_EQ("Undo \tCtrl+Z", undoText());
}

// The dialog runs modally on the test's thread; its steps run from the
// dialog script's timer inside the modal loop.
class UndoHistoryDialogTest : public UndoHistoryTest
{
protected:
    // Four actions, the last two undone: rows "four", "three", "two",
    // "one", "<start>"; the selected row is "two".
    void recordFourUndoTwo()
    {
        for (const char* name : {"one", "two", "three", "four"})
            record(name);
        UndoOneStep();
        UndoOneStep();
        log.entries.clear();
    }
    static std::vector<std::string> rows(HWND dialog)
    {
        std::vector<std::string> result;
        const int count = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_UNDO_LIST, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            result.push_back(DialogScript::ItemText(dialog, IDC_UNDO_LIST, i));
        return result;
    }
    struct TextSearch
    {
        const char* text;
        bool found;
    };
    static BOOL CALLBACK matchText(HWND child, LPARAM data)
    {
        TextSearch* search = reinterpret_cast<TextSearch*>(data);
        search->found = search->found || DialogScript::WindowText(child) == search->text;
        return TRUE;
    }
    static bool hasText(HWND window, const char* text)
    {
        TextSearch search = {text, false};
        ::EnumChildWindows(window, matchText, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static int selectedRow(HWND dialog)
    {
        return static_cast<int>(::SendDlgItemMessageA(dialog, IDC_UNDO_LIST, LB_GETCURSEL, 0, 0));
    }
    // Runs the dialog with one step that chooses row (or none) and ends
    // with the button.
    bool runChoosing(int row, int button)
    {
        DialogScript script({{"Undo History", [=](HWND dialog) {
                                  if (row >= 0)
                                      DialogScript::SelectItem(dialog, IDC_UNDO_LIST, row);
                                  DialogScript::Command(dialog, button);
                              }}});
        const bool result = UndoHistoryDialog();
        EXPECT_EQ(1u, script.Done());
        EXPECT_FALSE(script.Stalled());
        return result;
    }
};

TEST_F(UndoHistoryDialogTest, ListsTheActionsNewestFirstAndSelectsTheLastDoneOne)
{
    recordFourUndoTwo();
    std::vector<std::string> seen;
    int selected = -1;
    std::wstring shot;
    DialogScript script({{"Undo History", [&](HWND dialog) {
                              seen = rows(dialog);
                              selected = selectedRow(dialog);
                              shot = vlwtest::SaveWindowShot(dialog, L"undo-history");
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    EXPECT_FALSE(UndoHistoryDialog());
    EXPECT_EQ((std::vector<std::string>{"four", "three", "two", "one", "<start>"}), seen);
    EXPECT_EQ(2, selected);
    EXPECT_FALSE(shot.empty());
    EXPECT_TRUE(log.entries.empty()) << "Cancel changes nothing";
    EXPECT_EQ(2, GetUndoPosition());
}

TEST_F(UndoHistoryDialogTest, AnEmptyHistoryShowsOnlyStartSelected)
{
    std::vector<std::string> seen;
    int selected = -1;
    DialogScript script({{"Undo History", [&](HWND dialog) {
                              seen = rows(dialog);
                              selected = selectedRow(dialog);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_TRUE(UndoHistoryDialog());
    EXPECT_EQ((std::vector<std::string>{"<start>"}), seen);
    EXPECT_EQ(0, selected);
}

struct ChoiceCase
{
    int row;
    int position;                      // afterwards
    std::vector<std::string> steps;    // the actions' steps, in order
};

void PrintTo(const ChoiceCase& c, std::ostream* out)
{
    *out << "row " << c.row;
}

class UndoHistoryDialogChoice : public UndoHistoryDialogTest, public testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(UndoHistoryDialogChoice, OkStepsToTheChosenRow)
{
    recordFourUndoTwo();
    EXPECT_TRUE(runChoosing(GetParam().row, IDOK));
    EXPECT_EQ(GetParam().position, GetUndoPosition());
    EXPECT_EQ(GetParam().steps, log.entries);
}

INSTANTIATE_TEST_SUITE_P(Rows, UndoHistoryDialogChoice,
                         testing::Values(ChoiceCase{2, 2, {}},
                                         ChoiceCase{4, 0, {"undo two", "undo one"}},         // "<start>"
                                         ChoiceCase{3, 1, {"undo two"}},
                                         ChoiceCase{0, 4, {"redo three", "redo four"}},      // the top row
                                         ChoiceCase{1, 3, {"redo three"}}));

TEST_F(UndoHistoryDialogTest, ADoubleClickPressesOk)
{
    recordFourUndoTwo();
    DialogScript script({{"Undo History", [](HWND dialog) {
                              ::SendDlgItemMessageA(dialog, IDC_UNDO_LIST, LB_SETCURSEL, 4, 0);
                              DialogScript::Command(dialog, IDC_UNDO_LIST, LBN_SELCHANGE);
                              DialogScript::Command(dialog, IDC_UNDO_LIST, LBN_DBLCLK);
                          }}});
    EXPECT_TRUE(UndoHistoryDialog());
    EXPECT_EQ(0, GetUndoPosition());
}

TEST_F(UndoHistoryDialogTest, AFailingStepDoesNotStopTheWalk)
{
    for (const char* name : {"one", "two", "three"})
        record(name);
    static_cast<FakeUndoAction*>(GetUndoActionAt(1))->undoWorks = false;
    log.entries.clear();
    EXPECT_TRUE(runChoosing(3, IDOK));
    // One step for each row in between; the step after the failure meets
    // the same action again, since the position did not move.
    EXPECT_EQ((std::vector<std::string>{"undo three", "undo two", "undo two"}), log.entries);
    EXPECT_EQ(2, GetUndoPosition());
}

// The question of "Clear..." is the program's own message box; it is
// answered like the dialog.
TEST_F(UndoHistoryDialogTest, ClearAnsweredWithCancelLeavesTheDialogOpenAndTheHistoryAsItWas)
{
    recordFourUndoTwo();
    bool asked = false, stillOpen = false;
    DialogScript script({{"Undo History", [](HWND dialog) { DialogScript::Command(dialog, IDC_UNDO_CLEAR); }},
                         {AppMessageCaption, [&](HWND box) {
                              asked = hasText(box, "Clear the entire Undo History.");
                              DialogScript::Command(box, IDCANCEL);
                          }},
                         {"Undo History", [&](HWND dialog) {
                              stillOpen = true;
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    EXPECT_FALSE(UndoHistoryDialog());
    EXPECT_FALSE(script.Stalled());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(4, GetUndoActionCount());
    EXPECT_EQ(0, log.deleted);
}

TEST_F(UndoHistoryDialogTest, ClearAnsweredWithOkClosesTheDialogAndEmptiesTheHistory)
{
    recordFourUndoTwo();
    DialogScript script({{"Undo History", [](HWND dialog) { DialogScript::Command(dialog, IDC_UNDO_CLEAR); }},
                         {AppMessageCaption, [](HWND box) { DialogScript::Command(box, IDOK); }}});
    EXPECT_TRUE(UndoHistoryDialog());
    EXPECT_EQ(2u, script.Done());
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_EQ((std::vector<std::string>{"delete one", "delete two", "delete three", "delete four"}), log.entries);
}

struct ConfirmCase
{
    int button;
    bool result;
};

class UndoConfirmNoUndo : public UndoHistoryDialogTest, public testing::WithParamInterface<ConfirmCase>
{
};

TEST_P(UndoConfirmNoUndo, AsksWhetherToGoOnWithoutUndo)
{
    bool asked = false;
    const int button = GetParam().button;
    DialogScript script({{AppMessageCaption, [&](HWND box) {
                              asked = hasText(box, "Cannot 'Undo' this command later.  Proceed anyway?");
                              DialogScript::Command(box, button);
                          }}});
    EXPECT_EQ(GetParam().result, ConfirmNoUndo());
    EXPECT_TRUE(asked);
    EXPECT_FALSE(script.Stalled());
}

INSTANTIATE_TEST_SUITE_P(Answers, UndoConfirmNoUndo,
                         testing::Values(ConfirmCase{IDOK, true}, ConfirmCase{IDCANCEL, false}),
                         [](const testing::TestParamInfo<ConfirmCase>& info) {
                             return std::string(info.param.result ? "Ok" : "Cancel");
                         });

} // namespace
