// Rectangle and coordinate conveniences that return values instead of
// filling structures. They overload the platform's names, whose own forms
// (GetWindowRect(HWND, RECT*), PtInRect(const RECT*, POINT), ...) stay
// callable beside them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// The desktop's work area (without the taskbar); the desktop window's
// rectangle when the platform does not answer.
VLWUTIL_API RECT GetShellWorkspaceRect();

// The window's rectangle in screen coordinates, and its client rectangle;
// an empty rectangle for a window that does not exist.
VLWUTIL_API RECT GetWindowRect(HWND window);
VLWUTIL_API RECT GetClientRect(HWND window);
// Width and height of the client area.
VLWUTIL_API int GetClientCX(HWND window);
VLWUTIL_API int GetClientCY(HWND window);

// Whether (x, y) lies inside rect (right and bottom edges excluded).
VLWUTIL_API BOOL PtInRect(RECT* rect, int x, int y);

// Convert a point given as two ints in place.
VLWUTIL_API void ClientToScreen(HWND window, int* x, int* y);
VLWUTIL_API void ScreenToClient(HWND window, int* x, int* y);
