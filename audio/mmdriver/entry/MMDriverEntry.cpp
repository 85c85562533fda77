// The library's entry points: module attach, the class factory and the
// registration of the driver.
#include <objbase.h>

#include "audio/engine/driver/BaseClassFactory.h"
#include "audio/engine/registry/AudRegistry.h"
#include "audio/mmdriver/entry/MMDriver.h"
#include "audio/mmdriver/entry/MMDriverGuids.h"
#include "audio/mmdriver/entry/MMModule.h"

namespace {

HINSTANCE g_hInstance = nullptr;

class CMMDriverFactory : public CBaseClassFactory
{
public:
  // One driver object per load of the library.
  HRESULT STDMETHODCALLTYPE CreateObject(IUnknown** out) override
  {
    if (!out)
      return E_POINTER;
    *out = nullptr;
    if (MMDriverInstance())
      return CLASS_E_CLASSNOTAVAILABLE;
    CMMDriver* driver = nullptr;
    HRESULT hr = CMMDriver::Create(g_hInstance, &driver);
    if (FAILED(hr))
      return hr;
    MMDriverInstance() = driver;
    *out = driver;
    return S_OK;
  }

  void STDMETHODCALLTYPE DestroyObject(IUnknown* object) override
  {
    delete static_cast<CMMDriver*>(object);
  }
};

CMMDriverFactory g_factory;

} // namespace

HINSTANCE MMGetInstance()
{
  return g_hInstance;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
  if (reason != DLL_PROCESS_ATTACH)
    return FALSE;
  g_hInstance = instance;
  DisableThreadLibraryCalls(instance);
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid,
                                                                          REFIID iid, void** out)
{
  if (!IsEqualCLSID(clsid, CLSID_MMDriver) && !IsEqualCLSID(clsid, GUID_NULL))
    return CLASS_E_CLASSNOTAVAILABLE;
  if (FAILED(g_factory.QueryInterface(iid, out))) {
    if (out)
      *out = nullptr;
    return E_INVALIDARG;
  }
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
  return g_factory.DllCanUnloadNow();
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer()
{
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(g_hInstance, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return E_FAIL;
  return AudRegisterDriver(CLSID_MMDriver, MM_DRIVER_DESCRIPTION, path);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()
{
  return AudUnregisterDriver(CLSID_MMDriver);
}
