// The IUnknown part of the effect objects (inserts and loops): a
// reference count that starts at 1 and frees the object at 0, and answers
// to IUnknown and the object's own interface.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <unknwn.h>

template <class Derived, class Interface>
class CFxComObject : public Interface
{
public:
  explicit CFxComObject(const IID& iid) : m_iid(iid), m_lRefs(1) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    if (!out)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, m_iid)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_lRefs)); }
  ULONG STDMETHODCALLTYPE Release() override
  {
    const LONG left = InterlockedDecrement(&m_lRefs);
    if (left == 0)
      delete static_cast<Derived*>(this);
    return static_cast<ULONG>(left);
  }

protected:
  ~CFxComObject() = default;

private:
  const IID& m_iid;
  volatile LONG m_lRefs;
};
