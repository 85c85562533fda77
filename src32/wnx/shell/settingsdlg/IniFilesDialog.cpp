// "Initialization File Settings": every entry of section "DerIdod" of the
// program's INI file as a list of "key=value" lines, with an option and a
// value to set or delete.
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

#include <cstring>
#include <string>
#include <vector>

#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"

namespace {

// Room for the key names of the section.
const int KeyNamesSize = 8192;
// A list line shows at most this much of its entry.
const size_t LineLength = 128;
// The longest value read back for the value edit.
const int LongestValue = 65536;

// Passing a null key fetches the key names in one block, such as "A", zero, "B", zero, zero. The
// loop steps from name to name and stops at the empty one; an empty section gives no keys.
std::vector<std::string> sectionKeys()
{
    std::vector<char> names(KeyNamesSize);
    GetIniString(nullptr, nullptr, "", names.data(), KeyNamesSize);
    std::vector<std::string> keys;
    for (const char* name = names.data(); *name; name += std::strlen(name) + 1)
        keys.push_back(name);
    return keys;
}

// The whole value of key, however long: a list line may show only its
// start, and Set writes back what the value edit holds.
std::string iniFilesReadEntry(const std::string& key)
{
    for (int size = 1024;; size *= 2)
    {
        std::vector<char> text(static_cast<size_t>(size));
        const int length = GetIniString(nullptr, key.c_str(), "", text.data(), size);
        // A result of size - 1 means the value may have been cut, so the buffer is doubled and the
        // value read again. A value of 1500 characters fills the first buffer with 1023 and comes
        // back whole from the second, of 2048. At LongestValue the loop ends with what it has.
        if (length < size - 1 || size >= LongestValue)
            return std::string(text.data(), static_cast<size_t>(length));
    }
}

std::string windowText(HWND window)
{
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1);
    GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

std::string lineText(HWND list, int index)
{
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index without a line, such as the -1 of an empty selection, gives an empty string, which
    // showLine then ignores.
    if (length == LB_ERR)
        return std::string();
    std::vector<char> text(static_cast<size_t>(length) + 1);
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

HWND listOf(HWND dialog)
{
    return GetDlgItem(dialog, IDC_INI_LIST);
}

// Rebuilds the list from the file, so it shows what is really stored. Drawing is off meanwhile,
// and the final InvalidateRect paints the result once. The selection is lost, so callers select a
// line afterwards.
void fillList(HWND dialog)
{
    HWND list = listOf(dialog);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& key : sectionKeys())
    {
        const std::string line = (key + "=" + iniFilesReadEntry(key)).substr(0, LineLength);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Shows the key of line index and the full value of that key.
void showLine(HWND dialog, int index)
{
    const std::string line = lineText(listOf(dialog), index);
    // The first '=' ends the key, so a value may contain others. The value is read from the file
    // again, because the line may hold only its start.
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return;
    const std::string key = line.substr(0, equals);
    SetDlgItemTextA(dialog, IDC_INI_OPTION, key.c_str());
    SetDlgItemTextA(dialog, IDC_INI_VALUE, iniFilesReadEntry(key).c_str());
}

void selectLine(HWND dialog, int index)
{
    const int count = static_cast<int>(SendMessageA(listOf(dialog), LB_GETCOUNT, 0, 0));
    if (count <= 0)
        return;
    // Out-of-range indexes are pulled to the nearest line: with 3 lines, 7 becomes 2 and -1
    // becomes 0. Callers rely on this when a key is not found or the first line was deleted.
    if (index >= count)
        index = count - 1;
    if (index < 0)
        index = 0;
    SendMessageA(listOf(dialog), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the edits have to be updated here.
    showLine(dialog, index);
}

// The first line of key, or -1. INI keys match without regard to case.
int findKeyLine(HWND dialog, const std::string& key)
{
    // The '=' makes the whole key count: "Wave" does not match the line "WaveFileDir=C:\".
    const std::string prefix = key + "=";
    HWND list = listOf(dialog);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        const std::string line = lineText(list, i);
        // The size test comes first, because the comparison reads prefix.size() characters of the
        // line.
        if (line.size() >= prefix.size() && CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, line.c_str(),
                                                           static_cast<int>(prefix.size()), prefix.c_str(),
                                                           static_cast<int>(prefix.size())) == CSTR_EQUAL)
            return i;
    }
    return -1;
}

// Typing the name of an existing entry and leaving the edit selects its line and loads its value.
// An unknown name changes nothing, so a new entry can be typed in.
void optionLeft(HWND dialog)
{
    const int index = findKeyLine(dialog, windowText(GetDlgItem(dialog, IDC_INI_OPTION)));
    if (index < 0)
        return;
    SendMessageA(listOf(dialog), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    showLine(dialog, index);
}

void setEntry(HWND dialog)
{
    const std::string key = windowText(GetDlgItem(dialog, IDC_INI_OPTION));
    if (key.empty())
    {
        MessageBeep(0);
        return;
    }
    PutIniString(nullptr, key.c_str(), windowText(GetDlgItem(dialog, IDC_INI_VALUE)).c_str());
    fillList(dialog);
    // The refill may have moved the entry, so its line is looked up by key; if it is not there, -1
    // selects the first line.
    selectLine(dialog, findKeyLine(dialog, key));
    SetFocus(listOf(dialog));
}

void deleteEntry(HWND dialog)
{
    const int selected = static_cast<int>(SendMessageA(listOf(dialog), LB_GETCURSEL, 0, 0));
    const std::string key = windowText(GetDlgItem(dialog, IDC_INI_OPTION));
    // Needs both a selected line and a name. The name in the option edit decides which entry goes,
    // while the selection decides which line is shown next.
    if (selected == LB_ERR || key.empty())
    {
        MessageBeep(0);
        return;
    }
    // A null text deletes the entry, where an empty one would leave "key=" behind.
    PutIniString(nullptr, key.c_str(), nullptr);
    fillList(dialog);
    selectLine(dialog, selected - 1);
    SetFocus(listOf(dialog));
}

INT_PTR iniFilesHandle(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        fillList(dialog);
        selectLine(dialog, 0);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDC_INI_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                showLine(dialog, static_cast<int>(SendMessageA(listOf(dialog), LB_GETCURSEL, 0, 0)));
            return TRUE;
        case IDC_INI_OPTION:
            if (HIWORD(wParam) == EN_KILLFOCUS)
                optionLeft(dialog);
            return TRUE;
        case IDC_INI_SET: setEntry(dialog); return TRUE;
        case IDC_INI_DELETE: deleteEntry(dialog); return TRUE;
        case IDOK:
        // Set and Delete have written to the file at once, so both buttons just close the dialog
        // and Cancel takes nothing back.
        case IDCANCEL: EndDialog(dialog, LOWORD(wParam)); return TRUE;
        default: break;
        }
        break;
    default: break;
    }
    return FALSE;
}

} // namespace

void IniFilesCommand()
{
    DialogBoxParamA(GetModuleHandleA(nullptr), "IniFiles", SettingsDialogOwner(), GuardedDialogProc<iniFilesHandle>, 0);
}
