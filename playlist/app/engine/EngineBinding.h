// The playlist program's binding to the sequencing engine: the Audio
// Compression Manager check, opening the engine with the audio driver named
// in "DERIDOD.INI", the instrument files, and closing it all at exit.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// True for an ACM version of 2.01 or later (above 0x0200FFFF).
bool IsAcmVersionUsable(DWORD version);
// 1 when "MSACM32.DLL" is there with a usable version.
int CheckAcm();
// The audio driver's path: "AudExtDLL" of "DERIDOD.INI" [DerIdod] beside the
// module, or "VLWAUDMM.DLL" beside it when empty.
void GetAudioDriverPath(HINSTANCE module, char* path, int size);
// Opens the engine and makes the current song; 1 on success.
int OpenEngine(HINSTANCE module);
// "MASTER.INS" and "INSTRMAP.INI" beside the module.
void ReadInstrumentFiles(HINSTANCE module);
void CloseEngine();
