// The Track menu's Kill and Wipe: the command prompted on the active
// selection and recorded when done.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void RunTrackKillCommand(HWND frame, UINT id);
void RunTrackWipeCommand(HWND frame, UINT id);
