// The splash picture ("Splash.dib" beside the program) shown while the
// program starts, for at least its delay.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The longest the splash window holds the start-up, whatever delay the
// settings ask for.
const DWORD kLongestSplashDelay = 10000;

// 1 when the window is up; no splash on a display of 256 colours or fewer
// or without the picture. The delay is bounded to kLongestSplashDelay.
int ShowSplash(DWORD delayMs);
// Unless immediately, waits until the delay has passed; gives the focus to
// the frame in every case.
void CloseSplash(int immediately);
// Into the topmost band (on) or just below it; the error boxes take it out
// so that they show in front.
void SetSplashTopmost(int on);
HWND SplashWindow();

// The clock the earliest closing time is measured on; tests set their own.
extern DWORD (*SplashClock)();
extern void (*SplashSleep)(DWORD ms);
