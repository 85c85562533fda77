// CTestPlugInFactory: the class factory of one test plug-in class id.
#pragma once

#include "platform/dshow/testfx/TestPlugInKinds.h"

class CTestPlugInFactory final : public IClassFactory
{
public:
  CTestPlugInFactory(ETestPlugInKind kind, REFCLSID clsid);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

  // Factories and filters alive, and server locks: the module may unload
  // at 0.
  static LONG GetModuleUsers();

private:
  ~CTestPlugInFactory() = default;

  volatile LONG m_cRef;
  ETestPlugInKind m_kind;
  CLSID m_clsid;
};
