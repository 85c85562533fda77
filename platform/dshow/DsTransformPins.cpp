#include "platform/dshow/DsTransformPins.h"

#include "platform/dshow/DsTransformInPlace.h"

CDsTransformInputPin::CDsTransformInputPin(CDsTransformInPlace* filter, CRITICAL_SECTION* lock)
    : CDsTransformBaseInputPin(filter, lock, L"In"), m_pTransform(filter)
{
}

HRESULT CDsTransformInputPin::CheckMediaType(const CDsMediaType* type)
{
  return m_pTransform->CheckInputType(type);
}

HRESULT CDsTransformInputPin::Receive(IMediaSample* sample)
{
  HRESULT hr = CDsTransformBaseInputPin::Receive(sample);
  if (hr != S_OK)
    return hr;
  hr = m_pTransform->Transform(sample);
  if (hr != S_OK)
    return FAILED(hr) ? hr : S_OK;
  CDsTransformOutputPin* output = m_pTransform->GetOutputPin();
  return output->IsConnected() ? output->Deliver(sample) : S_OK;
}

CDsTransformOutputPin::CDsTransformOutputPin(CDsTransformInPlace* filter, CRITICAL_SECTION* lock)
    : CDsTransformBaseOutputPin(filter, lock, L"Out"), m_pTransform(filter)
{
}

HRESULT CDsTransformOutputPin::CheckMediaType(const CDsMediaType* type)
{
  CDsTransformInputPin* input = m_pTransform->GetInputPin();
  if (!input->IsConnected())
    return VFW_E_NOT_CONNECTED;
  return input->GetConnectionType().Equals(*type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDsTransformOutputPin::GetMediaType(int position, CDsMediaType* type)
{
  if (position < 0)
    return E_INVALIDARG;
  CDsTransformInputPin* input = m_pTransform->GetInputPin();
  if (position > 0 || !input->IsConnected())
    return VFW_S_NO_MORE_ITEMS;
  return type->Set(input->GetConnectionType());
}

HRESULT CDsTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested)
{
  // Samples pass through unchanged in size: ask for what the input has.
  long count = requested->cBuffers > 1 ? requested->cBuffers : 1;
  long bytes = requested->cbBuffer > 1 ? requested->cbBuffer : 1;
  IMemAllocator* upstream = m_pTransform->GetInputPin()->GetAllocator();
  ALLOCATOR_PROPERTIES input = {};
  if (upstream && SUCCEEDED(upstream->GetProperties(&input))) {
    count = input.cBuffers > count ? input.cBuffers : count;
    bytes = input.cbBuffer > bytes ? input.cbBuffer : bytes;
  }
  return SetBuffers(allocator, count, bytes);
}
