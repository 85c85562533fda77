// Entry points of the test driver's COM server: the class factory and the
// registration, as the sound-card driver offers them.
#include <objbase.h>

#include <new>

#include "audio/engine/driver/BaseClassFactory.h"
#include "audio/engine/registry/AudRegistry.h"
#include "audio/engine/testdriver/TestDriverObject.h"

namespace {

HINSTANCE g_hInstance = nullptr;

class CTestDriverFactory : public CBaseClassFactory
{
public:
  // One driver object at a time: a second one is refused while the first
  // lives.
  HRESULT STDMETHODCALLTYPE CreateObject(IUnknown** out) override
  {
    if (!out)
      return E_POINTER;
    if (TestDriverInstance())
      return CLASS_E_CLASSNOTAVAILABLE;
    CTestDriver* driver = new (std::nothrow) CTestDriver;
    if (!driver)
      return E_OUTOFMEMORY;
    TestDriverInstance() = driver;
    *out = driver;
    return S_OK;
  }

  void STDMETHODCALLTYPE DestroyObject(IUnknown* object) override
  {
    delete static_cast<CTestDriver*>(object);
  }
};

CTestDriverFactory g_factory;

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
  if (reason != DLL_PROCESS_ATTACH)
    return reason == DLL_PROCESS_DETACH;
  g_hInstance = instance;
  DisableThreadLibraryCalls(instance);
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid,
                                                                          REFIID iid, void** out)
{
  if (!IsEqualCLSID(clsid, CLSID_VlwTestDriver) && !IsEqualCLSID(clsid, GUID_NULL))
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
  return AudRegisterDriver(CLSID_VlwTestDriver, VLW_TEST_DRIVER_DESCRIPTION, path);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()
{
  return AudUnregisterDriver(CLSID_VlwTestDriver);
}
