// Entry function of the engine library.
#include "audio/engine/entry/AudModule.h"

namespace {
HINSTANCE g_hInstance = nullptr;
}

HINSTANCE AudGetInstance()
{
  return g_hInstance;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
  if (reason == DLL_PROCESS_ATTACH) {
    // Until process attach has run, AudGetInstance returns null.
    g_hInstance = instance;
    // Thread attach and detach need no work here.
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
