// The open views as the rest of the program sees them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The active view's window, or null.
extern HWND ActiveViewWindow;
