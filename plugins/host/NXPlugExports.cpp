// The library's entry function and the COM entry points under their plain
// names: "DllRegisterServer" takes the handle of the module to register.
#include "plugins/host/ActiveMovieManager.h"
#include "plugins/host/FactoryTables.h"

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
  return CActiveMovieManager::DllGetClassObject(clsid, iid, out);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
  return CActiveMovieManager::DllCanUnloadNow();
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer(HMODULE module)
{
  return CActiveMovieManager::DllRegisterServer(module);
}

// The plain entry as the plug-in interface gives it: a module's own
// DllUnregisterServer calls it without an argument, so the classes removed
// are those of the module that called. A module that passes the call on as
// its last act (a jump, not a call) leaves its own caller as the one this
// entry returns to: when that caller owns no classes, the one module whose
// classes the tables hold is the one meant. With no such module nothing is
// removed and the call fails.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()
{
  HMODULE module = ModuleOfAddress(__builtin_return_address(0));
  if (!CFactoryTables::Owns(module))
    module = CFactoryTables::GetSoleOwner();
  return CActiveMovieManager::DllUnregisterServer(module);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
  return DsDllEntryPoint(module, reason, CFactoryTables::GetTemplates(), CFactoryTables::GetTemplateCount());
}
