// Centring a window on the whole screen, its left edge on a multiple of 8.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace kscape {

POINT CenteredTopLeft(int screenWidth, int screenHeight, int width, int height);
void CenterWindow(HWND window, bool repaint);

} // namespace kscape
