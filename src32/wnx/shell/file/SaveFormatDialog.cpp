/*
 * Runs a modal dialog with two radio buttons and turns the choice into a number. s_lastAnswer
 * carries the choice out of the dialog procedure and also sets the button checked next time.
 */
#include "src32/wnx/shell/file/SaveFormatDialog.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

int s_lastAnswer = 0;

INT_PTR CALLBACK saveFormatProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    try
    {
        switch (message)
        {
        // Adding the answer to IDC_FORMAT_NEW needs the two button ids to be consecutive.
        case WM_INITDIALOG:
            ::CheckRadioButton(dialog, IDC_FORMAT_NEW, IDC_FORMAT_OLD, IDC_FORMAT_NEW + s_lastAnswer);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK)
            {
                // Stored on OK only, so cancelling keeps the earlier choice.
                s_lastAnswer = ::IsDlgButtonChecked(dialog, IDC_FORMAT_OLD) == BST_CHECKED ? 1 : 0;
                ::EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL)
            {
                ::EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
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

int AskSaveFormat()
{
    ::MessageBeep(MB_OK);
    HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    const INT_PTR answer = ::DialogBoxParamA(instance, "SAVE_FORMAT", ::GetActiveWindow(), saveFormatProc, 0);
    // A dialog that could not be created also returns something other than IDOK and counts as
    // cancelled.
    return answer == IDOK ? s_lastAnswer : -1;
}
