/*
 * Lists a folder's templates and lets the user pick one in a modal list box. RunTemplateDialog
 * puts the names and the preselected one into a TemplateChoice on its stack and hands its address
 * to the dialog procedure, which fills the list and writes the selection back on OK. Rows are
 * matched to names by index, so the list box must keep the order in which they were added.
 */
#include "src32/wnx/shell/file/TemplateDialog.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// Shared by RunTemplateDialog and the dialog procedure. The names are borrowed and must outlive
// the dialog; chosen carries the preselection in and the answer out.
struct TemplateChoice
{
    const std::vector<std::string>* names;
    std::string chosen;
};

void takeSelection(HWND dialog, TemplateChoice* choice)
{
    const LRESULT index = ::SendDlgItemMessageA(dialog, IDC_TEMPLATE_LIST, LB_GETCURSEL, 0, 0);
    // Without a selection, chosen keeps its earlier value.
    if (index != LB_ERR)
        choice->chosen = (*choice->names)[static_cast<size_t>(index)];
}

INT_PTR CALLBACK templateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        // Null for messages that come before WM_INITDIALOG, which is why that case takes the
        // pointer from lParam.
        TemplateChoice* choice = reinterpret_cast<TemplateChoice*>(::GetWindowLongPtrA(dialog, DWLP_USER));
        switch (message)
        {
        case WM_INITDIALOG:
        {
            ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            choice = reinterpret_cast<TemplateChoice*>(lParam);
            HWND list = ::GetDlgItem(dialog, IDC_TEMPLATE_LIST);
            for (const std::string& name : *choice->names)
                ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            // Starting at -1 searches the whole list. If nothing matches, LB_ERR passed on as the
            // selection clears it, and OK stays disabled until a row is picked.
            const LRESULT normal = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(choice->chosen.c_str()));
            ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(normal), 0);
            ::EnableWindow(::GetDlgItem(dialog, IDOK), normal != LB_ERR);
            return TRUE;
        }
        case WM_COMMAND:
            // A double click posts IDOK, so it takes the same path as the button once the list box
            // has finished with the click.
            if (LOWORD(wParam) == IDC_TEMPLATE_LIST && HIWORD(wParam) == LBN_SELCHANGE)
                ::EnableWindow(::GetDlgItem(dialog, IDOK), TRUE);
            else if (LOWORD(wParam) == IDC_TEMPLATE_LIST && HIWORD(wParam) == LBN_DBLCLK)
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            else if (LOWORD(wParam) == IDOK)
            {
                takeSelection(dialog, choice);
                ::EndDialog(dialog, IDOK);
            }
            else if (LOWORD(wParam) == IDCANCEL)
                ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
    }
    catch (...)
    {
        ::EndDialog(dialog, IDCANCEL);
    }
    return FALSE;
}

} // namespace

std::vector<std::string> ListTemplates(const std::string& folder)
{
    std::vector<std::string> names;
    std::string pattern = folder;
    if (pattern.empty() || pattern.back() != '\\')
        pattern += '\\';
    pattern += "*.TPL";
    const DWORD skipped = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_COMPRESSED;
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA(pattern.c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            // In a do-while loop, continue still evaluates the condition, so a skipped file moves
            // the search on.
            if (data.dwFileAttributes & skipped)
                continue;
            std::string name = data.cFileName;
            // Only the last extension goes: "My.Song.TPL" becomes "My.Song".
            const size_t dot = name.rfind('.');
            names.push_back(dot == std::string::npos ? name : name.substr(0, dot));
        } while (::FindNextFileA(find, &data));
        ::FindClose(find);
    }
    const std::string normal = LoadProgramString(IDS_TEMPLATE_NORMAL);
    bool hasNormal = false;
    // Case is ignored, so "NORMAL.TPL" on disk prevents a second entry.
    for (const std::string& name : names)
        hasNormal = hasNormal || lstrcmpiA(name.c_str(), normal.c_str()) == 0;
    if (!hasNormal)
        names.push_back(normal);
    return names;
}

bool RunTemplateDialog(const std::string& folder, std::string* chosen)
{
    const std::vector<std::string> names = ListTemplates(folder);
    // The list is never empty, and a single name is the normal template, whether or not its file
    // exists.
    if (names.size() == 1)
    {
        *chosen = names[0];
        return true;
    }
    TemplateChoice choice{&names, LoadProgramString(IDS_TEMPLATE_NORMAL)};
    // Takes over the spelling found on disk, so chosen equals an entry of names exactly.
    for (const std::string& name : names)
        if (lstrcmpiA(name.c_str(), choice.chosen.c_str()) == 0)
            choice.chosen = name;
    HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    const INT_PTR answer = ::DialogBoxParamA(instance, "NEW", MessageOwner(), templateDialogProc,
                                             reinterpret_cast<LPARAM>(&choice));
    // Cancel and a dialog that failed to open both leave the caller's string untouched.
    if (answer != IDOK)
        return false;
    *chosen = choice.chosen;
    return true;
}
