/*
 * Connects the two pins to the filter that owns them: the pins handle connection state and sample
 * flow, while questions about types, buffer sizes and content go to the filter. A sample enters at
 * the input pin's Receive, is transformed into a buffer from the output pin and is delivered from
 * there on the same call. The input must be connected before the output, whose types are judged
 * against the input's.
 */
#include "platform/dshow/DsBufToBufPins.h"

#include "platform/dshow/DsBufToBufTransform.h"

namespace {

// The output sample carries the input's times and marks.
void CopySampleProperties(IMediaSample* input, IMediaSample* output)
{
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const HRESULT hr = input->GetTime(&start, &stop);
  // Without a stop time only the start is passed on, as the stop variable then holds nothing
  // usable.
  if (hr == S_OK || hr == VFW_S_NO_STOP_TIME)
    output->SetTime(&start, hr == S_OK ? &stop : nullptr);
  output->SetSyncPoint(input->IsSyncPoint() == S_OK);
  output->SetDiscontinuity(input->IsDiscontinuity() == S_OK);
  output->SetPreroll(input->IsPreroll() == S_OK);
}

}  // namespace

CDsBufToBufInputPin::CDsBufToBufInputPin(CDsBufToBufTransform* filter, CRITICAL_SECTION* lock)
    : CDsInputPin(filter, lock, L"Input"), m_pTransform(filter)
{
}

HRESULT CDsBufToBufInputPin::CheckMediaType(const CDsMediaType* type)
{
  HRESULT hr = m_pTransform->CheckInputType(type);
  // S_FALSE counts as success to the SUCCEEDED macro, so it is turned into a real error.
  if (hr != S_OK)
    return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
  CDsBufToBufOutputPin* output = m_pTransform->GetOutputPin();
  if (output->IsConnected())
    return m_pTransform->CheckTransform(type, &output->GetConnectionType());
  return S_OK;
}

HRESULT CDsBufToBufInputPin::SetMediaType(const CDsMediaType* type)
{
  const HRESULT hr = CDsInputPin::SetMediaType(type);
  return FAILED(hr) ? hr : m_pTransform->SetMediaType(PINDIR_INPUT, type);
}

HRESULT CDsBufToBufInputPin::Receive(IMediaSample* sample)
{
  HRESULT hr = CDsInputPin::Receive(sample);
  if (hr != S_OK)
    return hr;
  CDsBufToBufOutputPin* output = m_pTransform->GetOutputPin();
  // With nothing connected downstream the sample is dropped and upstream sees success.
  if (!output->IsConnected())
    return S_OK;
  IMediaSample* target = nullptr;
  hr = output->GetDeliveryBuffer(&target, nullptr, nullptr, 0);
  if (FAILED(hr))
    return hr;
  // Copied before Transform runs, so the filter can still replace the times or marks.
  CopySampleProperties(sample, target);
  hr = m_pTransform->Transform(sample, target);
  // A dropped sample must reach upstream as S_OK, because S_FALSE from Receive tells the sender to
  // stop.
  if (hr == S_OK)
    hr = output->Deliver(target);
  else if (hr == S_FALSE)
    hr = S_OK;
  target->Release();
  return hr;
}

HRESULT CDsBufToBufInputPin::EndOfStream()
{
  HRESULT hr = CheckStreaming();
  if (hr != S_OK)
    return hr;
  // The filter gets its turn before the end is passed on; if it fails, the end is still delivered,
  // but its error is the one returned.
  const HRESULT ended = m_pTransform->OnEndOfStream();
  CDsBufToBufOutputPin* output = m_pTransform->GetOutputPin();
  hr = output->IsConnected() ? output->DeliverEndOfStream() : S_OK;
  return FAILED(ended) ? ended : hr;
}

HRESULT CDsBufToBufInputPin::BeginFlush()
{
  CDsInputPin::BeginFlush();
  return m_pTransform->BeginFlush();
}

HRESULT CDsBufToBufInputPin::EndFlush()
{
  // Reverse order of BeginFlush: the filter finishes before the base pin does.
  const HRESULT hr = m_pTransform->EndFlush();
  CDsInputPin::EndFlush();
  return hr;
}

CDsBufToBufOutputPin::CDsBufToBufOutputPin(CDsBufToBufTransform* filter, CRITICAL_SECTION* lock)
    : CDsOutputPin(filter, lock, L"Output"), m_pTransform(filter)
{
}

HRESULT CDsBufToBufOutputPin::CheckMediaType(const CDsMediaType* type)
{
  CDsBufToBufInputPin* input = m_pTransform->GetInputPin();
  if (!input->IsConnected())
    return VFW_E_NOT_CONNECTED;
  return m_pTransform->CheckTransform(&input->GetConnectionType(), type);
}

HRESULT CDsBufToBufOutputPin::SetMediaType(const CDsMediaType* type)
{
  const HRESULT hr = CDsOutputPin::SetMediaType(type);
  return FAILED(hr) ? hr : m_pTransform->SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT CDsBufToBufOutputPin::GetMediaType(int position, CDsMediaType* type)
{
  if (position < 0)
    return E_INVALIDARG;
  // A success code, so an enumerator sees an empty list and not an error.
  if (!m_pTransform->GetInputPin()->IsConnected())
    return VFW_S_NO_MORE_ITEMS;
  return m_pTransform->GetMediaType(position, type);
}

HRESULT CDsBufToBufOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested)
{
  return m_pTransform->DecideBufferSize(allocator, requested);
}
