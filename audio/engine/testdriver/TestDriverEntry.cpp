// Entry points of the test driver's COM server: the class factory and the
// registration, as the sound-card driver offers them.
#include <objbase.h>

#include <new>

#include "audio/engine/driver/BaseClassFactory.h"
#include "audio/engine/driver/DriverServer.h"
#include "audio/engine/testdriver/TestDriverObject.h"

namespace {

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
CDriverServer g_server(g_factory, CLSID_VlwTestDriver, VLW_TEST_DRIVER_DESCRIPTION);

} // namespace

VLW_DRIVER_SERVER_ENTRY_POINTS(g_server)
