// The chord dialog's grid editor window ("SV.4").
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

LRESULT ChordGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
