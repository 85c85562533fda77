/*
 * Passes samples from the input pin to a rendering hook and reports the end of the stream to the
 * graph once between stops. Receiving takes the render lock alone, while Stop and OnEndOfStream
 * take the state lock first and then the render lock. The end flag is changed with both locks
 * held, so a reader needs just one of them; the sent flag relies on the state lock.
 */
#include "platform/dshow/DsRenderer.h"

#include "platform/dshow/DsLockScope.h"

// The base and the pin are given the address of a lock that is initialised only in the body, so
// neither may enter it while being constructed.
CDsRenderer::CDsRenderer(const wchar_t* name, IUnknown* outer, REFCLSID clsid)
    : CDsFilter(name, outer, &m_stateLock, clsid), m_pin(this, &m_stateLock), m_bEndOfStream(false),
      m_bCompleteSent(false)
{
  InitializeCriticalSection(&m_stateLock);
  InitializeCriticalSection(&m_renderLock);
}

CDsRenderer::~CDsRenderer()
{
  DeleteCriticalSection(&m_renderLock);
  DeleteCriticalSection(&m_stateLock);
}

HRESULT CDsRenderer::NonDelegatingQueryInterface(REFIID iid, void** out)
{
  if (IsEqualIID(iid, IID_IAMFilterMiscFlags))
    return GetInterface(static_cast<IAMFilterMiscFlags*>(this), out);
  return CDsFilter::NonDelegatingQueryInterface(iid, out);
}

HRESULT CDsRenderer::SetMediaType(const CDsMediaType*)
{
  return S_OK;
}

HRESULT CDsRenderer::OnReceive(IMediaSample* sample)
{
  CDsLockScope lock(&m_renderLock);
  if (m_bEndOfStream)
    return VFW_E_SAMPLE_REJECTED_EOS;
  return DoRenderSample(sample);
}

HRESULT CDsRenderer::OnEndOfStream()
{
  CDsLockScope lock(m_pStateLock);
  {
    CDsLockScope render(&m_renderLock);
    m_bEndOfStream = true;
  }
  if (m_state == State_Running)
    SendComplete();
  return S_OK;
}

void CDsRenderer::SendComplete()
{
  if (m_bCompleteSent)
    return;
  m_bCompleteSent = true;
  NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
}

HRESULT CDsRenderer::Stop()
{
  CDsLockScope lock(m_pStateLock);
  const HRESULT hr = CDsFilter::Stop();
  // Waits for a sample still being rendered before the flags are reset.
  CDsLockScope render(&m_renderLock);
  // A new run is a new stream.
  m_bEndOfStream = false;
  m_bCompleteSent = false;
  return hr;
}

HRESULT CDsRenderer::Run(REFERENCE_TIME start)
{
  CDsLockScope lock(m_pStateLock);
  const HRESULT hr = CDsFilter::Run(start);
  if (SUCCEEDED(hr) && m_bEndOfStream)
    SendComplete();
  return hr;
}

ULONG CDsRenderer::GetMiscFlags()
{
  return AM_FILTER_MISC_FLAGS_IS_RENDERER;
}
