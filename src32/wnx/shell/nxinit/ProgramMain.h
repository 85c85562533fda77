// The body of the main program's WinMain: maintenance switches, start-up,
// message loop and shut-down. Returns the exit code: 1 after a maintenance
// switch, 0 otherwise.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

int RunProgram(HINSTANCE instance, const char* commandLine, int showCommand);

// "MSACM32.DLL" on the search path with acmGetVersion above 0x0200FFFF.
int CheckAcmVersion();
