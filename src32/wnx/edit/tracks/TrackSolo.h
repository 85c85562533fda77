// Solo and Un-Solo: mute every track but one, and give every track back
// the mute it had before the first Solo. They change the live song at once
// and leave no undo step.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// 1 and the solo track's number while a solo is active, else 0.
int GetSoloTrack(int* number);
void SoloTrack(int number);
void UnsoloTracks();

// The menu: Solo of the current track, and Un-Solo (enabled while a solo
// is active).
void RunSoloCommand(HWND frame, UINT id);
void RunUnsoloCommand(HWND frame, UINT id);
int UnsoloEnabled(UINT id);
