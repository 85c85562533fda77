// File > Print Setup: the Windows printer set-up dialog over the remembered
// printer settings.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Returns whether the user confirmed the dialog (the settings are then the
// ones chosen).
bool PrintSetup(HWND owner);
