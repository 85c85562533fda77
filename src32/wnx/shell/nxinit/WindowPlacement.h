// Window placements kept under "Window Placements" of the user's product
// key: per name 20 bytes, the show command and the normal rectangle's
// left, top, width and height.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Changes the five values only when a value of exactly 20 bytes is stored;
// the rectangle is then kept inside the screen, and a stored show command
// is taken only when it shows the window (SW_HIDE and unknown ones are not).
// When a child of the MDI client has a window class named like key, x and
// y become the system's default position.
void LoadWindowPlacement(const char* key, int* showCommand, int* x, int* y, int* width, int* height);
void SaveWindowPlacement(const char* key, const WINDOWPLACEMENT& placement);
