/*
 * Ties the pins of a transform filter to the filter's hooks. A type is stored by the pin before
 * the filter hears of it, and a failure from the filter becomes the pin's own. The end of the
 * stream and flushes arriving at the input go to the filter and from there or from the pin itself
 * to the output.
 */
#include "platform/dshow/DsTransformBasePins.h"

#include "platform/dshow/DsTransformBase.h"

CDsTransformBaseInputPin::CDsTransformBaseInputPin(CDsTransformBase* filter, CRITICAL_SECTION* lock,
                                                   const wchar_t* name)
    : CDsInputPin(filter, lock, name), m_pBase(filter)
{
}

HRESULT CDsTransformBaseInputPin::SetMediaType(const CDsMediaType* type)
{
  const HRESULT hr = CDsInputPin::SetMediaType(type);
  return FAILED(hr) ? hr : m_pBase->SetMediaType(PINDIR_INPUT, type);
}

HRESULT CDsTransformBaseInputPin::EndOfStream()
{
  HRESULT hr = CheckStreaming();
  if (hr != S_OK)
    return hr;
  // The end of the stream goes on whatever the filter's own end did.
  const HRESULT ended = m_pBase->OnEndOfStream();
  CDsOutputPin* output = m_pBase->GetOutput();
  hr = output->IsConnected() ? output->DeliverEndOfStream() : S_OK;
  // The filter's own failure wins over the result of the delivery.
  return FAILED(ended) ? ended : hr;
}

HRESULT CDsTransformBaseInputPin::BeginFlush()
{
  // This pin enters the flush first and in EndFlush leaves it last, so the flush has been ended
  // downstream before this pin ends its own.
  CDsInputPin::BeginFlush();
  return m_pBase->BeginFlush();
}

HRESULT CDsTransformBaseInputPin::EndFlush()
{
  const HRESULT hr = m_pBase->EndFlush();
  CDsInputPin::EndFlush();
  return hr;
}

CDsTransformBaseOutputPin::CDsTransformBaseOutputPin(CDsTransformBase* filter, CRITICAL_SECTION* lock,
                                                     const wchar_t* name)
    : CDsOutputPin(filter, lock, name), m_pBase(filter)
{
}

HRESULT CDsTransformBaseOutputPin::SetMediaType(const CDsMediaType* type)
{
  const HRESULT hr = CDsOutputPin::SetMediaType(type);
  return FAILED(hr) ? hr : m_pBase->SetMediaType(PINDIR_OUTPUT, type);
}
