// Centring a window in the desktop's work area.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// Moves window, keeping its size, so that it is centred in the work area
// (not the whole screen: a taskbar's place is left out). repaint goes to
// MoveWindow.
VLWUTIL_API void CenterWindow(HWND window, int repaint);
