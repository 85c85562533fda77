// The "Undo History" dialog: every action from the newest to the oldest and
// "<start>" below them; choosing a row and OK undoes or redoes up to it,
// "Clear..." empties the history.
#include "src32/wnx/edit/undo/UndoHistory.h"

#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "util/strings/ResourceStrings.h"

namespace {

// Row r (r < count) is the state right after the action at count-1-r was
// done; row count is the state before the oldest action.
struct UndoHistoryDialogState
{
    bool clear = false;
    int current = 0;
    int chosen = 0;
};
UndoHistoryDialogState State;

void undoHistoryFillList(HWND dialog)
{
    HWND list = ::GetDlgItem(dialog, IDC_UNDO_LIST);
    const int count = GetUndoActionCount();
    for (int i = count - 1; i >= 0; --i)
    {
        CUndoAction* action = GetUndoActionAt(i);
        const char* name = action ? action->GetName() : nullptr;
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    }
    ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadStringPtr(g_hInstance, IDS_UNDO_START_ROW)));
    State.current = State.chosen = count - GetUndoPosition();
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(State.current), 0);
}

void pressOk(HWND dialog)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
}

void askClear(HWND dialog)
{
    ::MessageBeep(0xFFFFFFFF);
    const char* question = LoadStringPtr(g_hInstance, IDS_UNDO_CLEAR_QUESTION);
    if (AskOkCancel(dialog, question, 0, HELP_UNDO_CLEAR) != IDOK)
        return;
    State.clear = true;
    pressOk(dialog);
}

INT_PTR CALLBACK undoHistoryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
            undoHistoryFillList(dialog);
        else if (message == WM_COMMAND && LOWORD(wParam) == IDC_UNDO_LIST)
        {
            if (HIWORD(wParam) == LBN_SELCHANGE)
            {
                const LRESULT row = ::SendDlgItemMessageA(dialog, IDC_UNDO_LIST, LB_GETCURSEL, 0, 0);
                if (row != LB_ERR)
                    State.chosen = static_cast<int>(row);
            }
            else if (HIWORD(wParam) == LBN_DBLCLK)
                pressOk(dialog);
        }
        else if (message == WM_COMMAND && LOWORD(wParam) == IDC_UNDO_CLEAR && HIWORD(wParam) == BN_CLICKED)
            askClear(dialog);
    }
    catch (...)
    {
        // Nothing may leave a dialog procedure; the dialog goes on.
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

} // namespace

bool UndoHistoryDialog()
{
    State = UndoHistoryDialogState();
    if (DoFieldDialog(FrameWindow, "UNDO", nullptr, 0, undoHistoryProc) != 1)
        return false;
    if (State.clear)
    {
        ClearUndoHistory();
        return true;
    }
    // Every row between the two is stepped over once, even when a step
    // fails.
    CWaitCursor wait;
    while (State.chosen < State.current)
    {
        RedoOneStep();
        --State.current;
    }
    while (State.chosen > State.current)
    {
        UndoOneStep();
        ++State.current;
    }
    return true;
}
