// Error boxes shown to the user (by text or by string id, with an optional
// help topic) and the assertion box for situations that should not happen.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Beeps when asked, shows the box in front of the splash window, owned by
// the frame's last active pop-up. A nonzero help context adds a Help button.
void ShowErrorBox(const char* caption, const char* text, int beep, DWORD helpContext);
void ErrorBox(const char* text);
void ErrorBoxHelp(const char* text, DWORD helpContext);
void ErrorBoxId(UINT id);
void ErrorBoxIdHelp(UINT id, DWORD helpContext);
void AssertBox(const char* what, const char* file, int line);

// The owner of the program's boxes: the frame's last active pop-up, or
// none before the frame exists.
HWND MessageOwner();
