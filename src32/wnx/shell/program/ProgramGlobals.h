// What the whole main program shares from its start: its instance (also
// the module its resources come from), the start-up command line, the one
// current song and its folder.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

class CSeq;

extern HINSTANCE g_hInstance;
extern const char* g_pszCommandLine;
extern int g_nCmdShow;

// The one current song; null only before the engine opens and after it
// closes.
extern CSeq* CurrentSeq;

// The program's folder with a trailing backslash.
std::string ProgramFolder();
// name inside the program's folder.
std::string ProgramFile(const char* name);
// The full path of the running program.
std::string ProgramPath();

// A string-table entry of the program ("" when it has none).
std::string LoadProgramString(UINT id);
