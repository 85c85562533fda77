// Every setting of the playlist program, each with its default, in its
// registry tree. The option values are read as checked when nonzero and
// written as the menu's check bit (8) or 0.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct SrkPlacement
{
    int x, y, cx, cy;
};

// "Window" (0, 0, 254, 480) and "FileInfo" (256, 0, 520, 480).
SrkPlacement ReadPlacement(const char* subKey, const SrkPlacement& defaults);
void WritePlacement(const char* subKey, const RECT& rect);
SrkPlacement ReadWindowPlacement();
SrkPlacement ReadFileInfoPlacement();

// "Options": menu item and value name of each option, with its default.
struct SrkOption
{
    UINT command;
    const char* name;
    DWORD defaultValue;
};
extern const SrkOption kSrkOptions[6];
DWORD ReadOption(const char* name, DWORD defaultValue);
// Writes each option from its menu item's check state (HmsfNorvDisplay from
// the Hr:Min:Sec:Fr item).
void WriteOptions(HMENU menu);

// "Search": IncludePath, CaseSensitive, Backwards (1 or 0).
struct SrkSearchOptions
{
    bool includePath, caseSensitive, backwards;
};
SrkSearchOptions ReadSearchOptions();
void WriteSearchOptions(const SrkSearchOptions& options);
