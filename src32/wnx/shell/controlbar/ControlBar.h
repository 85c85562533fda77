// The control bar as the rest of the program sees it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The control bar's window, or null while it is hidden.
extern HWND ControlBarWindow;
