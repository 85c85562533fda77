// Every message box the shell shows goes through one function, so that a
// test can answer the boxes instead of a user (a modal box would otherwise
// wait for ever under an unattended run).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

typedef int (*ShellMessageBoxFn)(HWND owner, const char* text, const char* caption, UINT type);

// MessageBoxA unless a test set another; returns the previous one.
ShellMessageBoxFn SetShellMessageBoxFunction(ShellMessageBoxFn fn);
int ShellMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// The program's own message box (ui/MessageBoxes.h), with a Help button
// that opens helpContext when it is nonzero. A test's function, when one is
// set, gets it as a plain box (MB_HELP added for a help context).
int ShellCustomMessageBox(HWND owner, const char* text, const char* caption, UINT type, int helpContext);
