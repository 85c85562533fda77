/*
 * Lets the user choose a grid in ticks from a combo of named units or by typing a number.
 * DoSnapToDialog builds the template in memory, publishes the grid through editedGrid and runs the
 * dialog with a single field. The dialog procedure fills the combo at start and, on OK, turns its
 * content into ticks and stores them in that field. The grid itself is written after the dialog
 * has closed with OK, so Cancel leaves it untouched.
 */
#include "src32/wnx/shell/ui/SnapToDialog.h"

#include <cstdio>
#include <cstdlib>
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"
#include "src32/wnx/shell/values/NoteDurations.h"
#include "src32/wnx/shell/values/SnapGrid.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

// Carries the grid to the dialog procedure. It is set just while the dialog runs, so one such
// dialog can be open at a time.
SnapGrid* editedGrid = nullptr;

// Ticks fall as the unit value rises: at 120 ticks per quarter, 4000 gives 120 and 8000 gives 60.
// The product is formed in 64 bits so it cannot overflow a long, and fractions are dropped. The
// value must not be 0.
long unitTicks(int value)
{
    return static_cast<long>(static_cast<long long>(ValueSongPPQ()) * 4000 / value);
}

void fillUnits(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IdSnapUnits);
    const SnapGrid& grid = *editedGrid;
    if (grid.allowNoGrid)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(UiText(UiStr::SnapNone)));
    // The "none" entry was added first to an unsorted combo, so its index is 0; -1 means no entry
    // matches yet.
    int selected = grid.allowNoGrid && grid.grid == 0 ? 0 : -1;
    for (int i = 0; i < GetSnapUnitCount(); ++i)
    {
        char name[40];
        LoadSnapUnitName(i, name, sizeof name);
        const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        // The grid stores ticks, not a unit, so the name is found by comparing ticks; when two
        // units round to the same count, the first is shown.
        if (selected < 0 && unitTicks(GetSnapUnitValue(i)) == grid.grid)
            selected = static_cast<int>(index);
    }
    if (selected >= 0)
    {
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }
    else
    {
        char number[16];
        std::snprintf(number, sizeof number, "%ld", grid.grid);
        SetWindowTextA(combo, number);
    }
}

// The grid the combo box names, or -1 after telling the user why not.
long readGrid(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IdSnapUnits);
    const SnapGrid& grid = *editedGrid;
    char text[81];
    GetWindowTextA(combo, text, sizeof text);
    if (grid.allowNoGrid && SendMessageA(combo, CB_GETCURSEL, 0, 0) == 0)
        return 0;
    // Names are tried before numbers, and 0 means the text is no unit name.
    if (const int value = FindSnapUnitByName(text))
        return unitTicks(value);
    // Where a grid is required, a typed 0 is refused and the message gives 1 as the lowest value.
    const long min = grid.allowNoGrid ? 0 : 1;
    int32_t ticks = 0;
    if (ParseValue(text, Integer, &ticks, min, 32767))
        return ticks;
    char message[128];
    std::snprintf(message, sizeof message, UiText(UiStr::NumberRange), static_cast<int>(min), 32767);
    ShellErrorBox(dialog, message);
    SetFocus(combo);
    // Accepted grids are 0 or more, so -1 cannot be mistaken for one.
    return -1;
}

INT_PTR CALLBACK snapToProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
            fillUnits(dialog);
        else if (message == WM_COMMAND && LOWORD(wParam) == IdSnapUnits && HIWORD(wParam) == CBN_DBLCLK)
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        else if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        {
            // This must run before the common handler sees IDOK; returning early on a refused
            // entry keeps that handler from closing the dialog.
            const long ticks = readGrid(dialog);
            if (ticks < 0)
                return 0; // the dialog stays
            DialogFieldSet* set = GetFieldSet(dialog);
            if (set)
                set->fields[0].value = ticks;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

bool DoSnapToDialog(SnapGrid& grid, HWND owner)
{
    ShellHooks& hooks = GetShellHooks();
    // The help context is saved so that Help inside the dialog shows this topic and the caller's
    // topic returns afterwards.
    const int previousContext = ShellHelpContext();
    if (hooks.setHelpContext)
        hooks.setHelpContext(SnapToHelpContext);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    CDialogTemplate t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER, 0, 0,
                      170, 60, "Snap to Grid", 8, UiText(UiStr::PromptFace));
    t.AddItem(child | SS_LEFT, 6, 8, 40, 8, -1, CDialogTemplate::StaticClass, "&Snap to:");
    t.AddItem(child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 6, 20, 100, 120, IdSnapUnits,
              CDialogTemplate::ComboBoxClass, "");
    t.AddItem(child | BS_DEFPUSHBUTTON | WS_TABSTOP, 114, 6, 50, 14, IDOK, CDialogTemplate::ButtonClass, "OK");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 114, 24, 50, 14, IDCANCEL, CDialogTemplate::ButtonClass, "Cancel");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 114, 42, 50, 14, IdHelp, CDialogTemplate::ButtonClass, "Help");
    DialogField field = {IdSnapUnits, Custom, grid.grid, 0, 0};
    // Set before the dialog starts, because WM_INITDIALOG already reads it through fillUnits.
    editedGrid = &grid;
    const INT_PTR result = DoFieldDialogIndirect(owner, t.Get(), &field, 1, snapToProc);
    editedGrid = nullptr;
    if (hooks.setHelpContext)
        hooks.setHelpContext(previousContext);
    if (result != 1)
        return false;
    grid.grid = static_cast<long>(field.value);
    // A last guard for the grid's rule: where no grid is not allowed, the stored value is at least
    // 1.
    if (!grid.allowNoGrid && grid.grid < 1)
        grid.grid = 1;
    return true;
}
