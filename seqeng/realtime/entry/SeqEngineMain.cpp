// Entry of the engine library: it binds the sequencer core when it loads
// and lets it go when it unloads.
#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/entry/SeqEngine.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
    {
        DisableThreadLibraryCalls(module);
        return SeqBindCore(module);
    }
    if (reason == DLL_PROCESS_DETACH)
    {
        // At process end the core's threads are gone and it may be closed
        // here; a library unloaded while the process goes on must be closed
        // by SeqClose first (a core's threads cannot end under the loader's
        // lock).
        if (reserved && SeqIsOpen() && SeqGetCore())
            SeqGetCore()->Close();
        SeqUnbindCore();
    }
    return TRUE;
}
