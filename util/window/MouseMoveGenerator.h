// Repeated mouse moves while the left button is held, so that a view keeps
// scrolling during a drag past its edge while the mouse stands still.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// Updates windowToUpdate when it is a window, then waits until delay
// milliseconds after the time of the message being handled. As soon as the
// left button is found up (also when the time has already passed) it returns
// without posting; otherwise it posts one WM_MOUSEMOVE with MK_LBUTTON and
// the cursor position in window's client coordinates to window.
VLWUTIL_API void GenerateMouseMoveWhileLButtonIsDown(HWND window, HWND windowToUpdate, int delay);
