// The modeless "PRINTING" dialog of a running print job with its Cancel
// button, and the abort procedure that keeps the program's messages moving
// while the printer works.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Tells the dialog to show the current status text.
const UINT WM_PRINTING_STATUS = WM_USER + 1; // 1025

// Clears the cancel flag and opens the dialog over owner, showing status
// (the buffer stays the job's; the dialog reads it at each 1025).
HWND OpenPrintingDialog(HWND owner, const char* status);
// Whether the user pressed Cancel (the dialog is then gone and the owner
// enabled again).
bool PrintCancelled();
// The abort procedure set on the printer's context.
BOOL CALLBACK PrintAbortProc(HDC dc, int error);
// The dialog of the running job, or null.
HWND PrintingDialogWindow();
