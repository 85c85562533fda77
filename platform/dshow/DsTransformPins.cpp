/*
 * Carries samples and types through the in-place filter. Receive has the filter change the sample
 * and then delivers that same sample from the output pin within the same call, so a downstream
 * result goes straight back upstream. The output accepts only the type the input is connected
 * with, so the input has to be connected first.
 */
#include "platform/dshow/DsTransformPins.h"

#include "platform/dshow/DsTransformInPlace.h"

CDsTransformInputPin::CDsTransformInputPin(CDsTransformInPlace* filter, CRITICAL_SECTION* lock)
    : CDsInputPin(filter, lock, L"In"), m_pTransform(filter)
{
}

HRESULT CDsTransformInputPin::CheckMediaType(const CDsMediaType* type)
{
  return m_pTransform->CheckInputType(type);
}

HRESULT CDsTransformInputPin::SetMediaType(const CDsMediaType* type)
{
  // The filter hears of the type only after the base pin has taken it.
  const HRESULT hr = CDsInputPin::SetMediaType(type);
  return FAILED(hr) ? hr : m_pTransform->SetMediaType(PINDIR_INPUT, type);
}

HRESULT CDsTransformInputPin::Receive(IMediaSample* sample)
{
  HRESULT hr = CDsInputPin::Receive(sample);
  // Anything but S_OK ends here, so a success code such as S_FALSE from the base also keeps the
  // sample from the filter.
  if (hr != S_OK)
    return hr;
  hr = m_pTransform->Transform(sample);
  // S_FALSE from the filter drops this sample but is reported as S_OK, so that upstream goes on
  // sending.
  if (hr != S_OK)
    return FAILED(hr) ? hr : S_OK;
  CDsTransformOutputPin* output = m_pTransform->GetOutputPin();
  return output->IsConnected() ? output->Deliver(sample) : S_OK;
}

HRESULT CDsTransformInputPin::EndOfStream()
{
  HRESULT hr = CheckStreaming();
  if (hr != S_OK)
    return hr;
  // The end of the stream goes on whatever the filter's own end did.
  const HRESULT ended = m_pTransform->OnEndOfStream();
  CDsTransformOutputPin* output = m_pTransform->GetOutputPin();
  hr = output->IsConnected() ? output->DeliverEndOfStream() : S_OK;
  // The filter's own failure takes precedence over the result of the delivery.
  return FAILED(ended) ? ended : hr;
}

HRESULT CDsTransformInputPin::BeginFlush()
{
  // The pin's flush begins before the filter's and, in EndFlush, ends after it, so the filter's
  // flush lies wholly inside the pin's.
  CDsInputPin::BeginFlush();
  return m_pTransform->BeginFlush();
}

HRESULT CDsTransformInputPin::EndFlush()
{
  const HRESULT hr = m_pTransform->EndFlush();
  CDsInputPin::EndFlush();
  return hr;
}

CDsTransformOutputPin::CDsTransformOutputPin(CDsTransformInPlace* filter, CRITICAL_SECTION* lock)
    : CDsOutputPin(filter, lock, L"Out"), m_pTransform(filter)
{
}

HRESULT CDsTransformOutputPin::CheckMediaType(const CDsMediaType* type)
{
  CDsTransformInputPin* input = m_pTransform->GetInputPin();
  if (!input->IsConnected())
    return VFW_E_NOT_CONNECTED;
  return input->GetConnectionType().Equals(*type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDsTransformOutputPin::SetMediaType(const CDsMediaType* type)
{
  const HRESULT hr = CDsOutputPin::SetMediaType(type);
  return FAILED(hr) ? hr : m_pTransform->SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT CDsTransformOutputPin::GetMediaType(int position, CDsMediaType* type)
{
  if (position < 0)
    return E_INVALIDARG;
  CDsTransformInputPin* input = m_pTransform->GetInputPin();
  // There is a single type to offer, at position 0, and none at all until the input is connected.
  if (position > 0 || !input->IsConnected())
    return VFW_S_NO_MORE_ITEMS;
  return type->Set(input->GetConnectionType());
}

HRESULT CDsTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested)
{
  // Samples pass through unchanged in size: ask for what the input has.
  long count = requested->cBuffers > 1 ? requested->cBuffers : 1;
  // Zero or negative requests are raised to 1 before the comparison with the input's allocator. A
  // request of 0 buffers of 0 bytes with an input of 4 buffers of 4096 gives 4 of 4096; with no
  // input allocator it stays 1 of 1.
  long bytes = requested->cbBuffer > 1 ? requested->cbBuffer : 1;
  IMemAllocator* upstream = m_pTransform->GetInputPin()->GetAllocator();
  ALLOCATOR_PROPERTIES input = {};
  if (upstream && SUCCEEDED(upstream->GetProperties(&input))) {
    count = input.cBuffers > count ? input.cBuffers : count;
    bytes = input.cbBuffer > bytes ? input.cbBuffer : bytes;
  }
  return SetBuffers(allocator, count, bytes);
}
