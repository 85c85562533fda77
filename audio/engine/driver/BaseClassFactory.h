// CBaseClassFactory: the class factory of a driver's COM server. A driver
// keeps one static instance of a subclass that makes and destroys its one
// kind of object; the factory never deletes itself.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <unknwn.h>

#include "audio/engine/AudApi.h"

class VLWAUD_API CBaseClassFactory : public IClassFactory
{
public:
  CBaseClassFactory();

  // IUnknown and IClassFactory answer with the factory itself.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  // Raise and lower the lock count; the result is the new count.
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // No aggregation. The new object is asked for iid and destroyed again
  // when it lacks it (E_NOINTERFACE).
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

  // Supplied by the driver: make and destroy its object.
  virtual HRESULT STDMETHODCALLTYPE CreateObject(IUnknown** out) = 0;
  virtual void STDMETHODCALLTYPE DestroyObject(IUnknown* object) = 0;

  // S_FALSE while the lock count is not 0, else S_OK.
  HRESULT DllCanUnloadNow() const;

protected:
  ~CBaseClassFactory() = default;

private:
  volatile LONG m_lLocks;
};
