// What the frame does with a command id (menus, accelerators, buttons):
// the frame's WM_COMMAND handler and the enabling answer that menus, keys
// and buttons share. The active view is asked first; what it does not
// take, the command tables of the menu groups handle; any other id opens
// the view type registered under it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// 1 when the command was handled; 0 sends it on to DefFrameProc.
// code 1 marks an accelerator key.
int OnFrameCommand(HWND frame, UINT id, HWND control, UINT code);

// Nonzero when the command may run now.
int IsCommandEnabled(UINT id);
