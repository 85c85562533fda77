/*
 * Carries the stopped, paused and running states of a filter and passes changes on to its
 * connected pins. Leaving the stopped state calls Active on them and returning to it calls
 * Inactive, while moving between paused and running leaves the pins alone. State changes, clock
 * changes and joining a graph take the state lock that the derived filter supplies. The clock is
 * held with a reference, whereas graph and event sink are bare pointers set and cleared by
 * JoinFilterGraph.
 */
#include "platform/dshow/DsFilter.h"

#include <cwchar>

#include "platform/dshow/DsEnumPins.h"
#include "platform/dshow/DsLockScope.h"
#include "platform/dshow/DsPin.h"

namespace {

// size counts characters including the terminator. wcsncpy writes none when name fills the space,
// so the last place is set by hand: with size 4, "abcdef" becomes "abc". A null name gives an
// empty string.
void CopyName(wchar_t* target, size_t size, const wchar_t* name)
{
  target[0] = 0;
  if (name) {
    wcsncpy(target, name, size - 1);
    target[size - 1] = 0;
  }
}

}  // namespace

CDsFilter::CDsFilter(const wchar_t* name, IUnknown* outer, CRITICAL_SECTION* stateLock, REFCLSID clsid)
    : CDsUnknown(outer), m_pStateLock(stateLock), m_state(State_Stopped), m_tStart(0), m_clsid(clsid),
      m_pClock(nullptr), m_pGraph(nullptr), m_pSink(nullptr)
{
  CopyName(m_name, MAX_FILTER_NAME, name);
}

CDsFilter::~CDsFilter()
{
  if (m_pClock)
    m_pClock->Release();
}

HRESULT CDsFilter::NonDelegatingQueryInterface(REFIID iid, void** out)
{
  // IBaseFilter derives from IMediaFilter, which derives from IPersist, so one pointer serves all
  // three.
  if (IsEqualIID(iid, IID_IBaseFilter) || IsEqualIID(iid, IID_IMediaFilter) || IsEqualIID(iid, IID_IPersist))
    return GetInterface(static_cast<IBaseFilter*>(this), out);
  // Without a setup record the interface is refused, which DsDllUnregisterServer takes as nothing
  // to unregister.
  if (IsEqualIID(iid, IID_IAMovieSetup) && GetSetupData())
    return GetInterface(static_cast<IAMovieSetup*>(this), out);
  return CDsUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT CDsFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2)
{
  if (!m_pSink)
    return E_NOTIMPL;
  return m_pSink->Notify(code, param1, param2);
}

HRESULT CDsFilter::GetClassID(CLSID* clsid)
{
  if (!clsid)
    return E_POINTER;
  *clsid = m_clsid;
  return S_OK;
}

HRESULT CDsFilter::Stop()
{
  CDsLockScope lock(m_pStateLock);
  HRESULT result = S_OK;
  if (m_state != State_Stopped) {
    for (int i = 0; i < GetPinCount(); ++i) {
      CDsPin* pin = GetPin(i);
      if (pin && pin->IsConnected()) {
        const HRESULT hr = pin->Inactive();
        // A failure does not end the loop: the remaining pins are still told, the first error is
        // kept for the caller and the state becomes stopped anyway.
        if (FAILED(hr) && SUCCEEDED(result))
          result = hr;
      }
    }
  }
  m_state = State_Stopped;
  return result;
}

HRESULT CDsFilter::Pause()
{
  CDsLockScope lock(m_pStateLock);
  if (m_state == State_Stopped) {
    for (int i = 0; i < GetPinCount(); ++i) {
      CDsPin* pin = GetPin(i);
      if (pin && pin->IsConnected()) {
        const HRESULT hr = pin->Active();
        if (FAILED(hr))
          return hr;
      }
    }
  }
  m_state = State_Paused;
  return S_OK;
}

HRESULT CDsFilter::Run(REFERENCE_TIME start)
{
  CDsLockScope lock(m_pStateLock);
  if (m_state == State_Stopped) {
    // Pause enters the same lock again, which a critical section allows its owning thread. It
    // brings up the pins before the state becomes running.
    const HRESULT hr = Pause();
    if (FAILED(hr))
      return hr;
  }
  m_tStart = start;
  m_state = State_Running;
  return S_OK;
}

HRESULT CDsFilter::GetState(DWORD, FILTER_STATE* state)
{
  if (!state)
    return E_POINTER;
  *state = m_state;
  return S_OK;
}

HRESULT CDsFilter::SetSyncSource(IReferenceClock* clock)
{
  CDsLockScope lock(m_pStateLock);
  // The new clock is referenced before the old one is released, so setting the same clock again
  // cannot destroy it in between.
  if (clock)
    clock->AddRef();
  if (m_pClock)
    m_pClock->Release();
  m_pClock = clock;
  return S_OK;
}

HRESULT CDsFilter::GetSyncSource(IReferenceClock** clock)
{
  if (!clock)
    return E_POINTER;
  // Under the lock, SetSyncSource cannot release the clock between the copy and the AddRef.
  CDsLockScope lock(m_pStateLock);
  *clock = m_pClock;
  if (m_pClock)
    m_pClock->AddRef();
  return S_OK;
}

HRESULT CDsFilter::EnumPins(IEnumPins** pins)
{
  if (!pins)
    return E_POINTER;
  *pins = CDsEnumPins::Create(this, 0);
  return *pins ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDsFilter::FindPin(LPCWSTR id, IPin** pin)
{
  if (!id || !pin)
    return E_POINTER;
  *pin = nullptr;
  for (int i = 0; i < GetPinCount(); ++i) {
    CDsPin* candidate = GetPin(i);
    // The id is the pin's name, compared exactly and with case; among equal names the lowest index
    // wins.
    if (candidate && wcscmp(candidate->GetName(), id) == 0) {
      *pin = candidate;
      candidate->AddRef();
      return S_OK;
    }
  }
  return VFW_E_NOT_FOUND;
}

HRESULT CDsFilter::QueryFilterInfo(FILTER_INFO* info)
{
  if (!info)
    return E_POINTER;
  CopyName(info->achName, MAX_FILTER_NAME, m_name);
  info->pGraph = m_pGraph;
  // The caller receives a reference of its own and has to release pGraph.
  if (m_pGraph)
    m_pGraph->AddRef();
  return S_OK;
}

HRESULT CDsFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
  CDsLockScope lock(m_pStateLock);
  // A null graph means that the filter leaves: graph and sink end up null and the name stays as it
  // was.
  m_pGraph = graph;
  m_pSink = nullptr;
  if (graph) {
    // The sink is part of the graph, which outlives its membership: keep it
    // without a reference, or graph and filter would hold each other.
    IMediaEventSink* sink = nullptr;
    if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink))) && sink) {
      m_pSink = sink;
      sink->Release();
    }
    if (name)
      CopyName(m_name, MAX_FILTER_NAME, name);
  }
  return S_OK;
}

HRESULT CDsFilter::QueryVendorInfo(LPWSTR*)
{
  return E_NOTIMPL;
}

const DsSetupFilter* CDsFilter::GetSetupData()
{
  return nullptr;
}

HRESULT CDsFilter::Register()
{
  const DsSetupFilter* setup = GetSetupData();
  if (!setup)
    return S_FALSE;
  IFilterMapper* mapper = nullptr;
  HRESULT hr = DsCreateFilterMapper(&mapper);
  if (FAILED(hr))
    return hr;
  // A new record replaces an older one of the same class.
  DsUnregisterSetupFilter(mapper, *setup->clsid);
  // hr comes from the registration alone. The result of the removal is dropped, so a class with no
  // older record can still register.
  hr = DsRegisterSetupFilter(mapper, *setup);
  mapper->Release();
  return hr;
}

HRESULT CDsFilter::Unregister()
{
  const DsSetupFilter* setup = GetSetupData();
  if (!setup)
    return S_FALSE;
  IFilterMapper* mapper = nullptr;
  HRESULT hr = DsCreateFilterMapper(&mapper);
  if (FAILED(hr))
    return hr;
  hr = DsUnregisterSetupFilter(mapper, *setup->clsid);
  mapper->Release();
  return hr;
}
