/*
 * Makes gain filters of one fixed kind and keeps the counts that decide whether the module may
 * unload. The factory counts itself in its constructor and final Release, the filters are counted
 * by CDsUnknown, and LockServer adds locks that need no object.
 */
#include "platform/dshow/testfx/TestPlugInFactory.h"

#include <new>

#include "platform/dshow/testfx/TestGainFilter.h"

namespace {
volatile LONG g_locks = 0;
volatile LONG g_factories = 0;
}

// Starts with one reference, which belongs to whoever called new.
CTestPlugInFactory::CTestPlugInFactory(ETestPlugInKind kind, REFCLSID clsid) : m_cRef(1), m_kind(kind), m_clsid(clsid)
{
  InterlockedIncrement(&g_factories);
}

LONG CTestPlugInFactory::GetModuleUsers()
{
  return g_locks + g_factories + CDsUnknown::GetLiveObjects();
}

HRESULT CTestPlugInFactory::QueryInterface(REFIID iid, void** out)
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

ULONG CTestPlugInFactory::AddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

ULONG CTestPlugInFactory::Release()
{
  const LONG n = InterlockedDecrement(&m_cRef);
  if (n == 0) {
    // The destructor is defaulted, so the module's count has to be given back here.
    InterlockedDecrement(&g_factories);
    delete this;
  }
  return static_cast<ULONG>(n);
}

HRESULT CTestPlugInFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  *out = nullptr;
  // Every filter is created without an outer object, so aggregation is refused.
  if (outer)
    return CLASS_E_NOAGGREGATION;
  CTestGainFilter* filter = CTestGainFilter::Create(m_kind, m_clsid);
  if (!filter)
    return E_OUTOFMEMORY;
  const HRESULT hr = filter->NonDelegatingQueryInterface(iid, out);
  // Create gave one reference and a successful query a second; this leaves the caller's alone. If
  // the query failed, it destroys the filter.
  filter->NonDelegatingRelease();
  return hr;
}

HRESULT CTestPlugInFactory::LockServer(BOOL lock)
{
  // Locks are counted, so each TRUE needs a matching FALSE before the module can report itself
  // unused.
  if (lock)
    InterlockedIncrement(&g_locks);
  else
    InterlockedDecrement(&g_locks);
  return S_OK;
}
