/*
 * Takes samples for a connected pin and looks after the allocator shared with the output pin. The
 * output pin may ask GetAllocator for one, and NotifyAllocator then stores the one it chose, until
 * BreakConnect drops it. Receive here just checks whether a sample can be taken, so a derived pin
 * adds its own handling.
 */
#include "platform/dshow/DsInputPin.h"

#include "platform/dshow/DsFilter.h"
#include "platform/dshow/DsLockScope.h"

CDsInputPin::CDsInputPin(CDsFilter* filter, CRITICAL_SECTION* lock, const wchar_t* name)
    : CDsPin(filter, lock, name, PINDIR_INPUT), m_pAllocator(nullptr), m_bFlushing(false)
{
}

CDsInputPin::~CDsInputPin()
{
  if (m_pAllocator)
    m_pAllocator->Release();
}

HRESULT CDsInputPin::CheckStreaming() const
{
  if (!IsConnected())
    return VFW_E_NOT_CONNECTED;
  if (m_pFilter->IsStopped())
    return VFW_E_WRONG_STATE;
  // S_FALSE is a success code, so callers must compare with S_OK; SUCCEEDED would not show the
  // refusal.
  if (m_bFlushing)
    return S_FALSE;
  return S_OK;
}

HRESULT CDsInputPin::BreakConnect()
{
  if (m_pAllocator) {
    m_pAllocator->Decommit();
    m_pAllocator->Release();
    m_pAllocator = nullptr;
  }
  return S_OK;
}

HRESULT CDsInputPin::QueryInterface(REFIID iid, void** out)
{
  if (out && IsEqualIID(iid, IID_IMemInputPin)) {
    *out = static_cast<IMemInputPin*>(this);
    AddRef();
    return S_OK;
  }
  return CDsPin::QueryInterface(iid, out);
}

HRESULT CDsInputPin::BeginFlush()
{
  m_bFlushing = true;
  return S_OK;
}

HRESULT CDsInputPin::EndFlush()
{
  m_bFlushing = false;
  return S_OK;
}

HRESULT CDsInputPin::EndOfStream()
{
  return S_OK;
}

HRESULT CDsInputPin::GetAllocator(IMemAllocator** allocator)
{
  if (!allocator)
    return E_POINTER;
  CDsLockScope lock(m_pLock);
  // Created on the first request and kept, so later calls return the same allocator until another
  // is notified or the connection breaks.
  if (!m_pAllocator) {
    const HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                        reinterpret_cast<void**>(&m_pAllocator));
    if (FAILED(hr)) {
      m_pAllocator = nullptr;
      *allocator = nullptr;
      return hr;
    }
  }
  *allocator = m_pAllocator;
  m_pAllocator->AddRef();
  return S_OK;
}

HRESULT CDsInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL)
{
  if (!allocator)
    return E_POINTER;
  CDsLockScope lock(m_pLock);
  // The allocator may be the one already stored, as after GetAllocator, so it is referenced before
  // the old one is released.
  allocator->AddRef();
  if (m_pAllocator)
    m_pAllocator->Release();
  m_pAllocator = allocator;
  return S_OK;
}

HRESULT CDsInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*)
{
  return E_NOTIMPL;
}

HRESULT CDsInputPin::Receive(IMediaSample* sample)
{
  if (!sample)
    return E_POINTER;
  return CheckStreaming();
}

HRESULT CDsInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed)
{
  if (!samples || !processed)
    return E_POINTER;
  *processed = 0;
  HRESULT hr = S_OK;
  // Stops at the first result other than S_OK: if the third of three samples gives S_FALSE,
  // processed is 2 and S_FALSE is returned.
  while (*processed < count) {
    hr = Receive(samples[*processed]);
    if (hr != S_OK)
      break;
    ++*processed;
  }
  return hr;
}

HRESULT CDsInputPin::ReceiveCanBlock()
{
  // S_FALSE states that Receive does not block; a derived Receive that waits needs a different
  // answer.
  return S_FALSE;
}
