// The main window's caption and the enabling of its six buttons.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// "title - caption" with "*" when modified, or "(Untitled)" so; enables the
// buttons for a list with entries, or all but Insert for an empty one.
void UpdateTitle(HWND main, const char* fileTitle);
// Every button, or every button but Insert.
void EnableAllButtons(bool enable);
void EnableButton(int id, bool enable);
// Checks or grays menu items of the main window's menu (nothing without it).
void EnableCommand(UINT command, bool enable);
bool IsCommandChecked(UINT command);
void CheckCommand(UINT command, bool check);
