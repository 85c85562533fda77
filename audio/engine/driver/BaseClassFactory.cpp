// The class-factory base of the drivers' COM servers.
#include "audio/engine/driver/BaseClassFactory.h"

#include "audio/engine/entry/AudErrors.h"

CBaseClassFactory::CBaseClassFactory() : m_lLocks(0)
{
}

HRESULT STDMETHODCALLTYPE CBaseClassFactory::QueryInterface(REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CBaseClassFactory::AddRef()
{
  // One counter serves both references and LockServer locks, so either kind keeps DllCanUnloadNow
  // at S_FALSE.
  return static_cast<ULONG>(InterlockedIncrement(&m_lLocks));
}

ULONG STDMETHODCALLTYPE CBaseClassFactory::Release()
{
  // Reaching 0 frees nothing, because the factory is not heap-owned; it only lets the library
  // unload.
  return static_cast<ULONG>(InterlockedDecrement(&m_lLocks));
}

HRESULT STDMETHODCALLTYPE CBaseClassFactory::CreateInstance(IUnknown* outer, REFIID iid,
                                                            void** out)
{
  if (!out)
    return E_POINTER;
  *out = nullptr;
  // Checked after the result was cleared, so a refused caller gets null.
  if (outer)
    return CLASS_E_NOAGGREGATION;
  IUnknown* object = nullptr;
  HRESULT hr = CreateObject(&object);
  if (FAILED(hr))
    return AudSetHR(hr);
  if (FAILED(object->QueryInterface(iid, out))) {
    // The object goes back through the subclass's DestroyObject, the counterpart of the
    // CreateObject that made it. Whatever error the query gave, the caller sees E_NOINTERFACE.
    DestroyObject(object);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseClassFactory::LockServer(BOOL lock)
{
  if (lock)
    AddRef();
  else
    Release();
  return S_OK;
}

HRESULT CBaseClassFactory::DllCanUnloadNow() const
{
  return m_lLocks != 0 ? S_FALSE : S_OK;
}
