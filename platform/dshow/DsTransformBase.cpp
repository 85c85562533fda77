/*
 * Holds the two locks of a transform filter and brackets its streaming: Pause calls StartStreaming
 * on leaving the stopped state and Stop calls StopStreaming on returning to it, both only with the
 * input connected. Flushes go straight on to the output pin. The pins come from the derived filter
 * through GetInput and GetOutput, which must return them by the time these methods run.
 */
#include "platform/dshow/DsTransformBase.h"

#include "platform/dshow/DsInputPin.h"
#include "platform/dshow/DsLockScope.h"
#include "platform/dshow/DsOutputPin.h"

CDsTransformBase::CDsTransformBase(const wchar_t* name, IUnknown* outer, REFCLSID clsid)
    : CDsFilter(name, outer, &m_stateLock, clsid)
{
  InitializeCriticalSection(&m_stateLock);
  InitializeCriticalSection(&m_receiveLock);
}

CDsTransformBase::~CDsTransformBase()
{
  DeleteCriticalSection(&m_receiveLock);
  DeleteCriticalSection(&m_stateLock);
}

HRESULT CDsTransformBase::StartStreaming()
{
  return S_OK;
}

HRESULT CDsTransformBase::StopStreaming()
{
  return S_OK;
}

HRESULT CDsTransformBase::SetMediaType(PIN_DIRECTION, const CDsMediaType*)
{
  return S_OK;
}

HRESULT CDsTransformBase::OnEndOfStream()
{
  return S_OK;
}

HRESULT CDsTransformBase::BeginFlush()
{
  CDsOutputPin* output = GetOutput();
  // With no output connected there is nothing to flush, which counts as success rather than
  // VFW_E_NOT_CONNECTED.
  return output->IsConnected() ? output->DeliverBeginFlush() : S_OK;
}

HRESULT CDsTransformBase::EndFlush()
{
  CDsOutputPin* output = GetOutput();
  return output->IsConnected() ? output->DeliverEndFlush() : S_OK;
}

CDsPin* CDsTransformBase::GetPin(int n)
{
  if (n == 0)
    return GetInput();
  return n == 1 ? GetOutput() : nullptr;
}

HRESULT CDsTransformBase::Pause()
{
  CDsLockScope lock(m_pStateLock);
  if (m_state == State_Stopped && GetInput()->IsConnected()) {
    // Runs before the base Pause so that a failed start leaves the filter stopped; a pause from
    // running does not start again.
    const HRESULT hr = StartStreaming();
    if (FAILED(hr))
      return hr;
  }
  return CDsFilter::Pause();
}

HRESULT CDsTransformBase::Stop()
{
  CDsLockScope lock(m_pStateLock);
  // Worked out before the base Stop, which ends the state tested here.
  const bool streaming = m_state != State_Stopped && GetInput()->IsConnected();
  // The pins go inactive first: that releases a delivery waiting for a
  // buffer, which may hold the receive lock that StopStreaming takes.
  HRESULT hr = CDsFilter::Stop();
  if (streaming) {
    const HRESULT stopped = StopStreaming();
    if (FAILED(stopped))
      hr = stopped;
  }
  return hr;
}
