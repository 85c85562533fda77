/*
 * Shows tips in a dialog and keeps the place among them in the registry. The opening of the dialog
 * and its two step buttons go through showStep, which has StepTip read the file anew, pick a tip
 * and store the number after it. That stored number is the only position kept, so showStep reads
 * it back to decide whether the button for the previous tip is enabled.
 */
#include "src32/wnx/shell/tips/TipOfTheDay.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/tips/TipFile.h"

namespace {

const char kTipKey[] = "TipOfTheDay";
const char kTipFileName[] = "TipOfTheDay.txt";

// A Windows edit control breaks lines at a carriage return and line feed, so each '\n' gets a '\r'
// before it.
std::string forEditControl(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void showStep(HWND dialog, bool previous)
{
    std::string text;
    if (!StepTip(ProgramFile(kTipFileName).c_str(), previous, &text))
    {
        ::MessageBeep(MB_OK);
    }
    else
        ::SetDlgItemTextA(dialog, IDC_TIP_TEXT, forEditControl(text).c_str());
    // Read after StepTip has stored the new number: 1 means the first tip is on show, so nothing
    // comes before it.
    CRegKey key(kTipKey, CRegKey::Read, CRegKey::User);
    ::EnableWindow(::GetDlgItem(dialog, IDC_TIP_PREVIOUS), key.GetDword("NextFascinatingTip", 0) > 1);
    ::SetFocus(::GetDlgItem(dialog, IDC_SHOW_AT_STARTUP));
}

INT_PTR tipMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        if (UiBoldFont)
            ::SendDlgItemMessageA(dialog, IDC_TIP_HEADING, WM_SETFONT, reinterpret_cast<WPARAM>(UiBoldFont), 0);
        ::CheckDlgButton(dialog, IDC_SHOW_AT_STARTUP, lParam ? BST_CHECKED : BST_UNCHECKED);
        showStep(dialog, false);
        return FALSE; // the focus was set
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDC_TIP_NEXT:
            showStep(dialog, false);
            return TRUE;
        case IDC_TIP_PREVIOUS:
            showStep(dialog, true);
            return TRUE;
        case IDOK:
        {
            // The checkbox is saved by OK alone; Cancel leaves "Show" as it was.
            CRegKey key(kTipKey, CRegKey::Write, CRegKey::User);
            key.SetDword("Show", ::IsDlgButtonChecked(dialog, IDC_SHOW_AT_STARTUP) == BST_CHECKED ? 1 : 0);
            ::EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

int StepTip(const char* tipFile, bool previous, std::string* text)
{
    CRegKey key(kTipKey, CRegKey::Write, CRegKey::User);
    // The stored index is unsigned: any value, however large, is a tip
    // number past the end that wraps to the first tip.
    unsigned long n = key.GetDword("NextFascinatingTip", 0);
    if (previous)
    {
        if (n < 2)
            return 0;
        // The stored number is one past the index on show. With index 4 on show it is 5, so the
        // previous index is 3, and 4 is stored below.
        n -= 2;
    }
    std::ifstream file(tipFile, std::ios::binary);
    std::vector<std::string> tips;
    if (file)
    {
        std::ostringstream content;
        content << file.rdbuf();
        tips = ParseTips(content.str());
    }
    if (tips.empty())
    {
        // With "Show" at 0, ShowTipOfTheDay opens nothing unless force is 1.
        key.SetDword("Show", 0);
        char missing[512];
        std::snprintf(missing, sizeof missing, LoadProgramString(IDS_TIP_FILE_MISSING).c_str(), kTipFileName);
        *text = missing;
        return 1;
    }
    if (n >= tips.size())
        n = 0;
    *text = tips[n];
    key.SetDword("NextFascinatingTip", n + 1);
    return 1;
}

INT_PTR ShowTipOfTheDay(int force)
{
    CRegKey key(kTipKey, CRegKey::Read, CRegKey::User);
    // Without a stored "Show" the default of 1 lets the dialog open.
    const unsigned long show = key.GetDword("Show", 1);
    if (force != 1 && !show)
        return 0;
    return ::DialogBoxParamA(g_hInstance, "TIP_OF_THE_DAY", MessageOwner(), GuardedDialogProc<tipMessage>, show ? 1 : 0);
}
