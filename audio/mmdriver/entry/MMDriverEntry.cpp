// The library's entry points: module attach, the class factory and the
// registration of the driver.
#include <objbase.h>

#include "audio/engine/driver/BaseClassFactory.h"
#include "audio/engine/driver/DriverServer.h"
#include "audio/mmdriver/entry/MMDriver.h"
#include "audio/mmdriver/entry/MMDriverGuids.h"
#include "audio/mmdriver/entry/MMModule.h"

namespace {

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
    HRESULT hr = CMMDriver::Create(MMGetInstance(), &driver);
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
CDriverServer g_server(g_factory, CLSID_MMDriver, MM_DRIVER_DESCRIPTION);

} // namespace

HINSTANCE MMGetInstance()
{
  return g_server.GetInstance();
}

VLW_DRIVER_SERVER_ENTRY_POINTS(g_server)
