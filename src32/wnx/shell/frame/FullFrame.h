// Full-frame mode: one window (the print preview) takes the whole client
// area of the frame, without the menu, until it ends the mode itself.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The id of the window that covers the client area.
const int kFullFrameChildId = 100;

extern int FullFrameActive;

// With a class name: runs a window of that class over the client area and
// returns when it called RunFullFrameWindow(nullptr). Returns 0 when the
// window could not be made.
int RunFullFrameWindow(const char* className);
// The full-frame window, or null.
HWND FullFrameWindow();
