// WaveBridge16.DLL's entry and exports: the thunk connection at attach and
// detach, the connection record and the wave core object.
#include "bridges/wave/WaveCoreBridge.h"
#include "bridges/wave/WaveThunk.h"

extern "C" {
__declspec(dllexport) ThunkData32 thk_ThunkData32 = {{'L', 'S', '0', '1'}, wavethunk::kChecksum, nullptr, nullptr};
}

namespace {
WaveCoreBridge s_core;
HINSTANCE s_module = nullptr;
}

// Exported as "_GetWaveCore@4" (see the library's .def file).
extern "C" void WINAPI GetWaveCore(IWaveCore** out)
{
    if (out)
        *out = &s_core;
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH && reason != DLL_PROCESS_DETACH)
        return TRUE;
    if (!ThunkConnect(&thk_ThunkData32, wavethunk::kRecord16, wavethunk::kLibrary16, wavethunk::kLibrary32, self,
                      reason))
        return FALSE;
    if (reason == DLL_PROCESS_ATTACH) {
        s_module = self;
        DisableThreadLibraryCalls(self);
    }
    return TRUE;
}
