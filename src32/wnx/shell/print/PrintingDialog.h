// The modeless "PRINTING" dialog of a running print job with its Cancel
// button, and the message handling that keeps the program answering while
// the printer works: the abort procedure that a driver may call, and the
// same handling that the page loop and a view's long page call themselves,
// since a driver need not call the abort procedure at all.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Tells the dialog to show the current status text.
const UINT WM_PRINTING_STATUS = WM_USER + 1; // 1025

// Clears the cancel flag and opens the dialog over owner, showing status
// (the buffer stays the job's; the dialog reads it at each 1025). From now
// on a print job runs.
HWND OpenPrintingDialog(HWND owner, const char* status);
// Ends the job's time: unless the user cancelled, enables the owner again
// and destroys the dialog.
void ClosePrintingDialog();
// Whether a print job runs (from OpenPrintingDialog to ClosePrintingDialog).
bool PrintJobRunning();
// Whether the user pressed Cancel (the dialog is then gone and the owner
// enabled again).
bool PrintCancelled();
// While a print job runs: takes every message that waits, gives it to the
// "PRINTING" dialog or dispatches it (so the program repaints, answers and
// sees a click on Cancel), and answers whether the job goes on. Outside a
// job it does nothing and answers true. A quit message ends the job and is
// posted again for the program's own loop.
bool PumpPrintJobMessages();
// The abort procedure set on the printer's context: the same handling.
BOOL CALLBACK PrintAbortProc(HDC dc, int error);
// The dialog of the running job, or null.
HWND PrintingDialogWindow();
