#include "platform/midiport/WineAlsaDriver.h"

namespace vlwmidi {

HMODULE WineAlsa()
{
    // Loaded once and kept until the process ends: winmm and mmdevapi hold
    // pointers into it for as long as they hold ours.
    static HMODULE module = LoadLibraryA("winealsa.drv");
    return module;
}

FARPROC WineAlsaExport(const char* name)
{
    HMODULE module = WineAlsa();
    return module ? GetProcAddress(module, name) : nullptr;
}

} // namespace vlwmidi
