// Entry function of VLWUTIL.DLL. The library's process-wide objects (the
// resource-string cache and the schedule thread object) are static objects:
// the runtime builds them when the library is loaded, before this function
// runs, and destroys them when it is unloaded.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    if (reason != DLL_PROCESS_ATTACH)
        return FALSE;
    // No per-thread work here: spare every thread start and end the call.
    ::DisableThreadLibraryCalls(module);
    return TRUE;
}
