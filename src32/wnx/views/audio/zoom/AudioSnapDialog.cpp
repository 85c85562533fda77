// The audio view's "SnapTo" dialog: "Events" (the edges of the clips
// shown), a snap unit by name, or a number of ticks from -1 to 32767.
#include <cstdio>

#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/SnapToDialog.h"
#include "src32/wnx/shell/ui/UiStrings.h"
#include "src32/wnx/shell/values/NoteDurations.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/zoom/AudioSnap.h"
#include "util/strings/ResourceStrings.h"

namespace
{

// What the dialog starts from: the current grid and the PPQ by which unit names are turned into
// ticks.
struct SnapDialogState
{
    long grid;
    long ppq;
};
// Points at DoSnapToDialog's local state while the dialog runs and is null otherwise, so fillUnits
// and readGrid work only inside that call, for one dialog at a time.
SnapDialogState* editedSnap = nullptr;

const char* eventsText()
{
    const char* text = LoadStringPtr(::GetModuleHandleA(nullptr), IDS_AV_SNAP_EVENTS);
    return text && *text ? text : "Events";
}

void fillUnits(HWND dialog)
{
    HWND combo = ::GetDlgItem(dialog, IdSnapUnits);
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(eventsText()));
    // The "Events" entry was added first and the list is not sorted, so its index is 0; readGrid
    // relies on that. -1 means no entry matches yet.
    int selected = editedSnap->grid == AudioSnapEvents ? 0 : -1;
    for (int i = 0; i < GetSnapUnitCount(); ++i)
    {
        char name[40];
        LoadSnapUnitName(i, name, sizeof name);
        const LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        // Turns a unit's value into ticks the same way readGrid does, so a grid chosen by name is
        // found again. At 480 PPQ a unit value of 4000 gives 1920000 / 4000 = 480 ticks, and a
        // value of 1 gives the whole-measure grid.
        if (selected < 0 && editedSnap->ppq * 4 * 1000 / GetSnapUnitValue(i) == editedSnap->grid)
            selected = static_cast<int>(index);
    }
    // A grid that matches no unit, such as a typed tick count, is shown as a number in the edit
    // part.
    if (selected >= 0)
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    else
    {
        char number[16];
        std::snprintf(number, sizeof number, "%ld", editedSnap->grid);
        ::SetWindowTextA(combo, number);
    }
}

// The grid the combo box names; false after telling the user why not.
bool readGrid(HWND dialog, long* grid)
{
    HWND combo = ::GetDlgItem(dialog, IdSnapUnits);
    char text[81] = "";
    ::GetWindowTextA(combo, text, sizeof text);
    if (::SendMessageA(combo, CB_GETCURSEL, 0, 0) == 0)
    {
        *grid = AudioSnapEvents;
        return true;
    }
    // Names are tried before numbers; zero from the lookup means the text is no unit name.
    if (const int value = FindSnapUnitByName(text))
    {
        *grid = editedSnap->ppq * 4000 / value;
        return true;
    }
    int32_t ticks = 0;
    if (ParseValue(text, Integer, &ticks, -1, 32767))
    {
        *grid = ticks;
        return true;
    }
    char message[128];
    std::snprintf(message, sizeof message, UiText(UiStr::NumberRange), -1, 32767);
    // After the message the whole text is selected, so typing replaces the rejected entry.
    ShellErrorBox(dialog, message);
    ::SetFocus(combo);
    ::SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    return false;
}

INT_PTR CALLBACK snapToProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No exception may pass through the window procedure into Windows, so each one ends here as an
    // unhandled message.
    try
    {
        if (message == WM_INITDIALOG)
            fillUnits(dialog);
        else if (message == WM_COMMAND && LOWORD(wParam) == IdSnapUnits)
        {
            // A double click on an entry counts as OK. Posting lets the combo box finish its own
            // notification first.
            if (HIWORD(wParam) == CBN_DBLCLK)
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return 0;
        }
        else if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        {
            long grid = 0;
            if (!readGrid(dialog, &grid))
                return 0; // the dialog stays
            // Stores the result in the one field that DoSnapToDialog passed in, before
            // CommonDlgHandler gets the OK.
            if (DialogFieldSet* set = GetFieldSet(dialog))
                set->fields[0].value = grid;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

// Builds the dialog template in memory, runs it on a copy of the grid and writes the members only
// when the result is 1, so cancelling leaves the snapping as it was. The previous help context is
// put back on either result.
bool AudioSnap::DoSnapToDialog(HWND owner, long ppq)
{
    ShellHooks& hooks = GetShellHooks();
    const int previousContext = ShellHelpContext();
    if (hooks.setHelpContext)
        hooks.setHelpContext(SnapToHelpContext);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    CDialogTemplate t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER, 0, 0,
                      170, 104, "Snap to Grid", 8, UiText(UiStr::PromptFace));
    t.AddItem(child | SS_LEFT, 6, 6, 60, 8, -1, CDialogTemplate::StaticClass, "&Resolution:");
    t.AddItem(child | WS_TABSTOP | WS_VSCROLL | CBS_SIMPLE | CBS_AUTOHSCROLL, 6, 16, 100, 62, IdSnapUnits,
              CDialogTemplate::ComboBoxClass, "");
    t.AddItem(child | BS_DEFPUSHBUTTON | WS_TABSTOP, 114, 6, 50, 14, IDOK, CDialogTemplate::ButtonClass, "OK");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 114, 24, 50, 14, IDCANCEL, CDialogTemplate::ButtonClass, "Cancel");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 114, 42, 50, 14, IdHelp, CDialogTemplate::ButtonClass, "Help");
    t.AddItem(child | SS_LEFT, 6, 82, 158, 18, -1, CDialogTemplate::StaticClass,
              "Pick a standard duration or enter a number of ticks.");
    // A PPQ of zero or less would make every unit meaningless, so 480 stands in for it.
    SnapDialogState state = {grid, ppq > 0 ? ppq : 480};
    DialogField field = {IdSnapUnits, Custom, grid, 0, 0};
    editedSnap = &state;
    const INT_PTR result = DoFieldDialogIndirect(owner, t.Get(), &field, 1, snapToProc);
    editedSnap = nullptr;
    if (hooks.setHelpContext)
        hooks.setHelpContext(previousContext);
    if (result != 1)
        return false;
    grid = static_cast<long>(field.value);
    gridPpq = state.ppq;
    return true;
}
