// The module's handle and its texts: strings of its string table loaded
// into buffers of 256 characters that are used in turn (two ANSI, two
// wide), so that a text stays valid until the second call after it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void SetEffectrixModule(HINSTANCE module);
HINSTANCE GetEffectrixModule();

const char* LoadModuleTextA(UINT id);
const wchar_t* LoadModuleTextW(UINT id);

// The module's string ids.
enum
{
    IDS_REVERB = 1,
    IDS_CHORUS = 2,
    IDS_PRESET_FIRST = 3,    // the reverb rooms' names, 3 .. 10
    IDS_DESCRIPTION = 11
};
