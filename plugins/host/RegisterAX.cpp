// RegisterAX: registration of a plug-in module by its file path.
#include "plugins/host/ActiveMovieManager.h"

namespace {
typedef HRESULT(STDAPICALLTYPE* RegisterServerFn)();
}

extern "C" BOOL WINAPI RegisterAX(const char* path)
{
  CoInitialize(nullptr);
  HMODULE module = LoadLibraryA(path);
  if (reinterpret_cast<UINT_PTR>(module) <= 32)
    return 0;
  bool registered = false;
  RegisterServerFn registerServer =
      reinterpret_cast<RegisterServerFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
  if (registerServer)
    registered = SUCCEEDED(registerServer());
  FreeLibrary(module);
  // What the module entered while it was loaded goes with it; the entries
  // of other modules of the process stay.
  CActiveMovieManager::WithdrawFactories(module);
  return registered ? 1 : 0;
}
