#include "src32/wnx/shell/print/PrintingDialog.h"

#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/print/PrintIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

HWND g_dialog = nullptr;
HWND g_owner = nullptr;
const char* g_status = "";
bool g_cancelled = false;

INT_PTR HandlePrinting(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        ::SetWindowTextA(dialog, kFrameCaption);
        ::EnableMenuItem(::GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        ::SetDlgItemTextA(dialog, IDC_PRINTING_STATUS, g_status);
        return TRUE;
    case WM_PRINTING_STATUS:
        ::SetDlgItemTextA(dialog, IDC_PRINTING_STATUS, g_status);
        ::UpdateWindow(::GetDlgItem(dialog, IDC_PRINTING_STATUS));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
        {
            g_cancelled = true;
            if (g_owner)
                ::EnableWindow(g_owner, TRUE);
            ::DestroyWindow(dialog);
            g_dialog = nullptr;
        }
        else
            ::SetFocus(::GetDlgItem(dialog, IDCANCEL));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

HWND OpenPrintingDialog(HWND owner, const char* status)
{
    g_cancelled = false;
    g_owner = owner;
    g_status = status;
    const HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    g_dialog = ::CreateDialogA(instance, "PRINTING", owner, GuardedDialogProc<HandlePrinting>);
    return g_dialog;
}

bool PrintCancelled()
{
    return g_cancelled;
}

HWND PrintingDialogWindow()
{
    return g_dialog;
}

BOOL CALLBACK PrintAbortProc(HDC, int)
{
    try
    {
        MSG msg;
        while (!g_cancelled && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (!g_dialog || !::IsDialogMessageA(g_dialog, &msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: the print abort procedure failed\n");
    }
    return !g_cancelled;
}
