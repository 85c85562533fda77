// CDsUnknown: the reference count and interface lookup of the layer's COM
// objects, with aggregation: the public IUnknown calls go to the outer
// object when there is one, the non-delegating ones are the object's own.
#pragma once

#include "platform/dshow/DsTypes.h"

class CDsUnknown
{
public:
  explicit CDsUnknown(IUnknown* outer);
  virtual ~CDsUnknown();
  CDsUnknown(const CDsUnknown&) = delete;
  CDsUnknown& operator=(const CDsUnknown&) = delete;

  // Answers IUnknown with the non-delegating interface; derived classes add
  // theirs and end with this one.
  virtual HRESULT NonDelegatingQueryInterface(REFIID iid, void** out);
  virtual ULONG NonDelegatingAddRef();
  virtual ULONG NonDelegatingRelease();

  // The object's non-delegating IUnknown, for an outer object to hold.
  IUnknown* GetInner() { return &m_inner; }
  IUnknown* GetOwner() const { return m_pOwner; }
  LONG GetRefCount() const { return m_cRef; }

  // Layer objects alive in this process: a test of clean shut-down reads it.
  static LONG GetLiveObjects();

protected:
  // Hands out iface with a reference added through the owner.
  HRESULT GetInterface(IUnknown* iface, void** out);

private:
  struct Inner : IUnknown
  {
    CDsUnknown* self;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
      return self->NonDelegatingQueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return self->NonDelegatingAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return self->NonDelegatingRelease(); }
  };

  Inner m_inner;
  IUnknown* m_pOwner;
  volatile LONG m_cRef;
};

// The public IUnknown of a class derived from CDsUnknown and a COM interface.
#define DS_DECLARE_IUNKNOWN                                                                   \
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override                  \
  {                                                                                           \
    return GetOwner()->QueryInterface(iid, out);                                              \
  }                                                                                           \
  ULONG STDMETHODCALLTYPE AddRef() override { return GetOwner()->AddRef(); }                  \
  ULONG STDMETHODCALLTYPE Release() override { return GetOwner()->Release(); }
