// The entry points of the test plug-in module, as a plug-in module has
// them: its factories enter NXPlug's tables at load and leave them at
// unload, and its COM entry points and registration forward to NXPlug.
#include "plugins/host/tests/plugin/TestPlugInModule.h"

#include "plugins/host/ActiveMovieManager.h"
#include "plugins/host/tests/support/TestPlugIns.h"

namespace {
HMODULE g_module = nullptr;
STestBehaviour g_behaviour;
SPageLog g_pageLog;
CTestInPlaceFactory g_filterFactory(kModuleFilterSlot, L"NXPlug test module filter", &g_behaviour,
                                    "Doubles the selected audio.", "nxtest.hlp", 5);
CTestPageFactory g_pageFactory(kModulePageSlot, L"NXPlug test module page", &g_pageLog, nullptr, 100);
}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
  return CActiveMovieManager::DllGetClassObject(clsid, iid, out);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
  return CActiveMovieManager::DllCanUnloadNow();
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer()
{
  return CActiveMovieManager::DllRegisterServer(g_module);
}

// As the plug-in interface has it: the host's entry of the same name,
// without an argument, removes the classes of the module that calls it. It
// is called, not jumped to, so that it returns here: the empty statement
// after the call keeps the compiler from turning it into a jump.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()
{
  typedef HRESULT(STDAPICALLTYPE * ServerFn)();
  const auto hostEntry =
      reinterpret_cast<ServerFn>(GetProcAddress(GetModuleHandleA("NXPlug.DLL"), "DllUnregisterServer"));
  if (!hostEntry)
    return E_UNEXPECTED;
  HRESULT result = hostEntry();
  __asm__ __volatile__("" : "+r"(result));
  return result;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = module;
    DisableThreadLibraryCalls(module);
    return SUCCEEDED(CActiveMovieManager::AddFactory(&g_filterFactory)) &&
           SUCCEEDED(CActiveMovieManager::AddFactory(&g_pageFactory));
  }
  if (reason == DLL_PROCESS_DETACH)
    CActiveMovieManager::WithdrawFactories(module);
  return TRUE;
}
