#include "netcaster/NetcastState.h"
#include <windows.h>

// Keeps the module instance for the string table; thread starts and ends
// are of no interest to the library.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        netcast::State().module = module;
        ::DisableThreadLibraryCalls(module);
    }
    return TRUE;
}
