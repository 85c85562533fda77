/*
 * Keeps the reference count and the process-wide count of live objects. A new object starts at 0
 * references, so its creator has to add the first one; without an outer object the owner is the
 * inner IUnknown, and public calls end in the non-delegating methods.
 */
#include "platform/dshow/DsUnknown.h"

namespace {
volatile LONG g_liveObjects = 0;
}

CDsUnknown::CDsUnknown(IUnknown* outer) : m_pOwner(outer ? outer : &m_inner), m_cRef(0)
{
  m_inner.self = this;
  InterlockedIncrement(&g_liveObjects);
}

CDsUnknown::~CDsUnknown()
{
  InterlockedDecrement(&g_liveObjects);
}

LONG CDsUnknown::GetLiveObjects()
{
  return g_liveObjects;
}

HRESULT CDsUnknown::NonDelegatingQueryInterface(REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown)) {
    *out = &m_inner;
    // Counted on the object itself, since the pointer handed out is the inner one and not the
    // owner's.
    NonDelegatingAddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CDsUnknown::NonDelegatingAddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

ULONG CDsUnknown::NonDelegatingRelease()
{
  const LONG n = InterlockedDecrement(&m_cRef);
  if (n == 0) {
    // Guards against a re-entered release while the destructor runs.
    m_cRef = 1;
    // With the count at 1, an AddRef and Release pair made during destruction goes 1, 2, 1 and
    // never reaches 0 a second time. The return value comes from the local n, as the member is
    // gone by then.
    delete this;
  }
  return static_cast<ULONG>(n < 0 ? 0 : n);
}

HRESULT CDsUnknown::GetInterface(IUnknown* iface, void** out)
{
  if (!out)
    return E_POINTER;
  *out = iface;
  iface->AddRef();
  return S_OK;
}
