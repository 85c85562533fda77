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

namespace {
HMODULE g_nxplugModule = nullptr;
}  // namespace

// The library's own classes (it registers none): a plug-in module removes
// its classes through CActiveMovieManager::DllUnregisterServer with its own
// handle, never through this entry.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()
{
  return CActiveMovieManager::DllUnregisterServer(g_nxplugModule);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
  if (reason == DLL_PROCESS_ATTACH)
    g_nxplugModule = module;
  return DsDllEntryPoint(module, reason, CFactoryTables::GetTemplates(), CFactoryTables::GetTemplateCount());
}
