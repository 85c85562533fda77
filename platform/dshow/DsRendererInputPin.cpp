/*
 * Forwards what reaches the input pin to the renderer that contains it. For an agreed type and for
 * samples the base class goes first, and the renderer is called only if that succeeded.
 */
#include "platform/dshow/DsRendererInputPin.h"

#include "platform/dshow/DsRenderer.h"

CDsRendererInputPin::CDsRendererInputPin(CDsRenderer* renderer, CRITICAL_SECTION* lock)
    : CDsInputPin(renderer, lock, L"In"), m_pRenderer(renderer)
{
}

HRESULT CDsRendererInputPin::CheckMediaType(const CDsMediaType* type)
{
  return m_pRenderer->CheckMediaType(type);
}

HRESULT CDsRendererInputPin::SetMediaType(const CDsMediaType* type)
{
  const HRESULT hr = CDsInputPin::SetMediaType(type);
  return FAILED(hr) ? hr : m_pRenderer->SetMediaType(type);
}

HRESULT CDsRendererInputPin::Receive(IMediaSample* sample)
{
  const HRESULT hr = CDsInputPin::Receive(sample);
  // S_FALSE ends it here too, so the renderer gets a sample only after a plain S_OK.
  if (hr != S_OK)
    return hr;
  return m_pRenderer->OnReceive(sample);
}

HRESULT CDsRendererInputPin::EndOfStream()
{
  const HRESULT hr = CheckStreaming();
  if (hr != S_OK)
    return hr;
  return m_pRenderer->OnEndOfStream();
}
