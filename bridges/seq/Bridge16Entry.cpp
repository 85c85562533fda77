// Bridge16.DLL's entry and exports: the thunk connection at attach and
// detach, the connection record and the core object.
#include "bridges/seq/SeqCoreBridge.h"
#include "bridges/seq/SeqThunk.h"

extern "C" {
__declspec(dllexport) ThunkData32 thk_ThunkData32 = {{'L', 'S', '0', '1'}, seqthunk::kChecksum, nullptr, nullptr};
}

namespace {
SeqCoreBridge s_bridge;
}

extern "C" __declspec(dllexport) SeqCoreObject* SeqCoreGetObject()
{
    return &s_bridge;
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH && reason != DLL_PROCESS_DETACH)
        return TRUE;
    if (!ThunkConnect(&thk_ThunkData32, seqthunk::kRecord16, seqthunk::kLibrary16, seqthunk::kLibrary32, self, reason))
        return FALSE;
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(self);
    return TRUE;
}
