// The COM entry points of the test plug-in module VLWTFX.DLL.
#include <new>

#include "platform/dshow/testfx/TestPlugInFactory.h"

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  *out = nullptr;
  // The class id alone selects the kind; 0 means that the id is not of this family.
  const int kind = TestPlugInKindOf(clsid);
  if (!kind)
    return CLASS_E_CLASSNOTAVAILABLE;
  CTestPlugInFactory* factory = new (std::nothrow) CTestPlugInFactory(static_cast<ETestPlugInKind>(kind), clsid);
  if (!factory)
    return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(iid, out);
  // Drops the reference from construction. After a successful query the caller's one remains;
  // after a refused interface this deletes the factory.
  factory->Release();
  return hr;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
  // S_FALSE keeps the module loaded while a factory, a filter or a server lock is left.
  return CTestPlugInFactory::GetModuleUsers() == 0 ? S_OK : S_FALSE;
}
