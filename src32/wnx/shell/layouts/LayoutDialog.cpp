/*
 * Runs the layout picker and loads what was chosen. The dialog procedure carries out Add, Rename
 * and Delete while the dialog is open, and after one that succeeded the list is read anew from the
 * folders. Loading waits until the dialog is gone: the IDOK case only fills a LayoutChoice on
 * LayoutDialog's stack, reached through the value of the list's dialog field, and LayoutDialog
 * acts on it afterwards.
 */
#include "src32/wnx/shell/layouts/LayoutDialog.h"

#include <cstring>
#include <string>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/layouts/LayoutEditing.h"
#include "src32/wnx/shell/layouts/LayoutList.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/views/ViewRegistry.h"

namespace {

// The names the prompts take, as file names: at most 259 characters.
const int kNameBufferSize = MAX_PATH;

// What "Load" chose: the list field's value, read after the dialog.
struct LayoutChoice
{
    // Set only once IDOK has read a selected entry; until then entry holds no real choice.
    bool chosen = false;
    LayoutEntry entry = {std::string(), LayoutEntry::WindowLayout};
};

// The field's integer value carries the address of LayoutDialog's choice. Null when the dialog has
// no field set or no such field, which IDOK treats as nothing to load.
LayoutChoice* ChoiceOf(HWND dialog)
{
    DialogFieldSet* set = GetFieldSet(dialog);
    DialogField* field = set ? FindDialogField(IDC_LAYOUT_LIST, set->fields, set->count) : nullptr;
    return field ? reinterpret_cast<LayoutChoice*>(field->value) : nullptr;
}

HWND ListOf(HWND dialog)
{
    return ::GetDlgItem(dialog, IDC_LAYOUT_LIST);
}

void EnableLoad(HWND dialog)
{
    ::EnableWindow(::GetDlgItem(dialog, IDOK), ::SendMessageA(ListOf(dialog), LB_GETCURSEL, 0, 0) != LB_ERR);
}

// Selecting an item by message sends no LBN_SELCHANGE, so the Load button has to be updated here
// as well as in the dialog procedure.
void Refill(HWND dialog, const std::string& select)
{
    FillLayoutList(ListOf(dialog), select);
    EnableLoad(dialog);
}

// The switches take effect and are stored as soon as they are clicked, so
// that Close keeps them too.
void StoreSwitch(HWND dialog, int id)
{
    const int on = ::IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
    // Any id but IDC_LAYOUT_CLOSE_OLD counts as the other switch, so a third check box needs its
    // own case here before it may call this.
    const char* name = id == IDC_LAYOUT_CLOSE_OLD ? "OnLoadCloseOld" : "LoadFromWrkFiles";
    (id == IDC_LAYOUT_CLOSE_OLD ? OnLoadCloseOld : LoadFromWrkFiles) = on;
    CRegKey key("Window Layouts", CRegKey::Write, CRegKey::User);
    key.SetDword(name, static_cast<unsigned long>(on));
}

// The prompt for a name, preset with the selected entry's; false on Cancel
// or an empty answer.
bool AskName(HWND dialog, WORD captionId, WORD labelId, char* name)
{
    // name must have room for kNameBufferSize characters: lstrcpynA cuts a longer entry name to
    // 259 and the terminator. With nothing selected the prompt opens empty.
    LayoutEntry selected;
    name[0] = '\0';
    if (SelectedLayoutEntry(ListOf(dialog), &selected))
        lstrcpynA(name, selected.name.c_str(), kNameBufferSize);
    return DoPromptBoxIds(dialog, captionId, labelId, name, Text, 0, kNameBufferSize, HELP_LAYOUTS) && name[0];
}

// AddWindowLayout trims the buffer in place before Refill uses it, so the new entry is found under
// its stored name: " Stage " is selected as "Stage". RenameCommand relies on the same.
void AddCommand(HWND dialog)
{
    char name[kNameBufferSize];
    if (AskName(dialog, IDS_LAYOUT_ADD_CAPTION, IDS_LAYOUT_NAME_LABEL, name) && AddWindowLayout(name))
        Refill(dialog, name);
}

void RenameCommand(HWND dialog)
{
    LayoutEntry selected;
    if (!SelectedLayoutEntry(ListOf(dialog), &selected))
        return;
    char name[kNameBufferSize];
    if (AskName(dialog, IDS_LAYOUT_RENAME_CAPTION, IDS_LAYOUT_NEW_NAME_LABEL, name) &&
        RenameLayoutEntry(selected, name))
        Refill(dialog, name);
}

// The neighbour is remembered by name, not by index, and before the deletion, because Refill
// rebuilds the whole list.
void DeleteCommand(HWND dialog)
{
    HWND list = ListOf(dialog);
    LayoutEntry selected;
    if (!SelectedLayoutEntry(list, &selected))
        return;
    // The entry after the deleted one keeps the selection, or the one
    // before it when it was the last.
    const LRESULT index = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    const LRESULT count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
    std::string neighbour;
    // With 3 entries, deleting index 0 gives 1 and deleting index 2 gives 1. A single entry gives
    // -1, and the neighbour stays empty.
    const LRESULT next = index + 1 < count ? index + 1 : index - 1;
    if (next >= 0 && next != index)
    {
        char text[kNameBufferSize] = "";
        // The length excludes the terminator, so it must be below the buffer size. A longer name
        // leaves text empty, and Refill then selects the first entry.
        if (::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(next), 0) < kNameBufferSize)
            ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(next), reinterpret_cast<LPARAM>(text));
        neighbour = text;
    }
    if (DeleteLayoutEntry(selected))
        Refill(dialog, neighbour);
}

INT_PTR CALLBACK LayoutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Filling the list and handling names can throw, and an exception must not pass through the
    // window manager that calls this procedure.
    try
    {
        switch (message)
        {
        case WM_INITDIALOG:
            Refill(dialog, std::string());
            break;
        // A fixed-height owner-drawn list asks for this while it is being created, before
        // WM_INITDIALOG, so the answer must not depend on anything set up there.
        case WM_MEASUREITEM:
            if (wParam == IDC_LAYOUT_LIST)
            {
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kLayoutItemHeight;
                return TRUE;
            }
            break;
        case WM_DRAWITEM:
            if (wParam == IDC_LAYOUT_LIST)
            {
                DrawLayoutItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_COMMAND:
            switch (LOWORD(wParam))
            {
            case IDC_LAYOUT_LIST:
                // A double click is posted as IDOK, so that the list finishes its own notification
                // before the dialog ends.
                if (HIWORD(wParam) == LBN_SELCHANGE)
                    EnableLoad(dialog);
                else if (HIWORD(wParam) == LBN_DBLCLK)
                    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                return 0;
            case IDOK: {
                // The entry has to be copied out now, while the list window still exists.
                LayoutChoice* choice = ChoiceOf(dialog);
                if (!choice || !SelectedLayoutEntry(ListOf(dialog), &choice->entry))
                {
                    ::EndDialog(dialog, 0);
                    return 0;
                }
                choice->chosen = true;
                break; // the toolkit stores the fields and ends the dialog
            }
            case IDC_LAYOUT_ADD: AddCommand(dialog); return 0;
            case IDC_LAYOUT_RENAME: RenameCommand(dialog); return 0;
            case IDC_LAYOUT_DELETE: DeleteCommand(dialog); return 0;
            case IDC_LAYOUT_CLOSE_OLD:
            case IDC_LAYOUT_FROM_WRK:
                if (HIWORD(wParam) == BN_CLICKED)
                    StoreSwitch(dialog, LOWORD(wParam));
                return 0;
            default: break;
            }
            break;
        default: break;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

int LayoutDialog(HWND owner)
{
    // Must outlive the dialog, since the list's field holds its address.
    LayoutChoice choice;
    DialogField fields[] = {
        {IDC_LAYOUT_LIST, Custom, reinterpret_cast<INT_PTR>(&choice), 0, 0},
        {IDC_LAYOUT_CLOSE_OLD, Check, OnLoadCloseOld, 0, 1},
        {IDC_LAYOUT_FROM_WRK, Check, LoadFromWrkFiles, 0, 1},
    };
    ShellHooks& hooks = GetShellHooks();
    // The help context found here is put back after the dialog, so the caller's own topic applies
    // again.
    const int previousContext = ShellHelpContext();
    if (hooks.setHelpContext)
        hooks.setHelpContext(HELP_LAYOUTS);
    const INT_PTR result =
        DoFieldDialog(owner, "LAYOUT", fields, static_cast<int>(sizeof fields / sizeof fields[0]), LayoutDialogProc);
    if (hooks.setHelpContext)
        hooks.setHelpContext(previousContext);
    if (result != 1 || !choice.chosen)
        return 0;
    std::string error;
    if (LoadLayoutEntry(choice.entry, &error))
        return 1;
    // The text can also name windows that did not open while others did, so a 0 from the load does
    // not mean the views are unchanged.
    if (!error.empty())
        ErrorBox(error.c_str());
    return 0;
}
