// Wine's own ALSA audio driver, loaded beside ours: its wave audio and its
// MIDI ports stay available through our driver.
#pragma once

#include <windows.h>

namespace vlwmidi {

using DriverMessageProc = DWORD(WINAPI*)(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);

// The loaded module, or null when it is not there.
HMODULE WineAlsa();
// An export of it, or null.
FARPROC WineAlsaExport(const char* name);

} // namespace vlwmidi
