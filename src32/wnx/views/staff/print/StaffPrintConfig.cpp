/*
 * Keeps the print rastral size in memory, backed by a registry value, and lets a dialog change it.
 * The registry is read once, on the first call that needs the size; a later set updates memory and
 * registry together. The dialog edits a separate working copy, which is stored only after it
 * closes with OK and a different choice.
 */
#include "src32/wnx/views/staff/print/StaffPrintConfig.h"

#include <algorithm>

#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"

namespace
{
const char kStaffViewKey[] = "Staff View";
const char kRastralValue[] = "RastralSizePrint";
// Negative means not read yet; Clamp never returns a negative, so one read is enough.
int s_rastral = -1;
int s_working = 0;

int Clamp(int index)
{
    return std::min(StaffRastralSizes - 1, std::max(0, index));
}

INT_PTR CALLBACK ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        HWND list = ::GetDlgItem(dialog, IDC_STAFF_RASTRAL_SIZE);
        for (int i = 0; i < StaffRastralSizes; ++i)
        {
            char text[128] = "";
            ::LoadStringA(::GetModuleHandleA(nullptr), IDS_STAFF_RASTRAL_FIRST + i, text, sizeof text);
            ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(s_working), 0);
    }
    else if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
    {
        const LRESULT selected = ::SendDlgItemMessageA(dialog, IDC_STAFF_RASTRAL_SIZE, CB_GETCURSEL, 0, 0);
        // With nothing selected the working copy keeps the size the dialog opened with.
        if (selected != CB_ERR)
            s_working = Clamp(static_cast<int>(selected));
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}
} // namespace

int GetRastralSizePrint()
{
    if (s_rastral < 0)
    {
        CRegKey key(kStaffViewKey, CRegKey::Read, CRegKey::User);
        // A stored 12 becomes 8, and 0xFFFFFFFF, which casts to -1, becomes 0.
        s_rastral = Clamp(static_cast<int>(key.GetDword(kRastralValue, StaffDefaultRastralSize)));
    }
    return s_rastral;
}

void SetRastralSizePrint(int index)
{
    s_rastral = Clamp(index);
    CRegKey key(kStaffViewKey, CRegKey::Write, CRegKey::User);
    key.SetDword(kRastralValue, static_cast<DWORD>(s_rastral));
}

int DoStaffPrintConfig(HWND window)
{
    const unsigned long previousHelp = SetHelpContext(HELP_STAFF_PRINT_CONFIG);
    s_working = GetRastralSizePrint();
    DialogField fields[] = {{IDC_STAFF_RASTRAL_SIZE, ValueKind::Custom, 0, 0, 0}};
    int changed = 0;
    // The working copy must be filled before this call, since WM_INITDIALOG selects the list entry
    // from it.
    if (DoFieldDialog(window, "StaffPrintConfig", fields, 1, ConfigDialogProc) == 1 && s_working != GetRastralSizePrint())
    {
        SetRastralSizePrint(s_working);
        changed = 1;
    }
    SetHelpContext(previousHelp);
    return changed;
}
