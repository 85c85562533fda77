/*
 * Runs the dialog of a print job over shared state: the window, its owner, the status pointer and
 * two flags. Opening resets that state, and the pump dispatches waiting messages while the job
 * runs. A Cancel handled there sets the flag and takes the dialog down, so closing has only the
 * running flag left to clear. The cancel flag keeps its value after the job, until the next
 * opening.
 */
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
bool g_running = false;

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
            // The owner is enabled before the dialog goes, since Windows cannot activate a
            // disabled window and would turn to another one.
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
    g_running = true;
    g_owner = owner;
    // Must be set before the dialog is created: WM_INITDIALOG arrives inside CreateDialogA and
    // shows this text.
    g_status = status;
    const HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    g_dialog = ::CreateDialogA(instance, "PRINTING", owner, GuardedDialogProc<HandlePrinting>);
    return g_dialog;
}

void ClosePrintingDialog()
{
    g_running = false;
    if (g_cancelled)
        return;
    if (g_owner)
        ::EnableWindow(g_owner, TRUE);
    if (g_dialog)
        ::DestroyWindow(g_dialog);
    g_dialog = nullptr;
}

bool PrintJobRunning()
{
    return g_running;
}

bool PrintCancelled()
{
    return g_cancelled;
}

HWND PrintingDialogWindow()
{
    return g_dialog;
}

bool PumpPrintJobMessages()
{
    if (!g_running)
        return true;
    // Windows may be the caller, through PrintAbortProc, and no C++ exception may pass through it.
    try
    {
        MSG msg;
        // The flag is tested before each message, so those behind a Cancel stay queued for the
        // program's own loop.
        while (!g_cancelled && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                // The program is ending: the job stops as if cancelled, and
                // the program's own loop still gets the quit.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                if (g_dialog)
                    ::SendMessageA(g_dialog, WM_COMMAND, IDCANCEL, 0);
                // Covers the case without a dialog, where no Cancel command could set the flag.
                g_cancelled = true;
                break;
            }
            if (!g_dialog || !::IsDialogMessageA(g_dialog, &msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: the print job's message handling failed\n");
    }
    return !g_cancelled;
}

BOOL CALLBACK PrintAbortProc(HDC, int)
{
    return PumpPrintJobMessages() ? TRUE : FALSE;
}
