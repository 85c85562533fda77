/*
 * Agrees on an allocator with the connected input pin and sends samples to it. CompleteConnect
 * obtains the pin's IMemInputPin and lets DecideAllocator settle the buffers. Active commits the
 * allocator, which GetDeliveryBuffer depends on, and Inactive decommits it. Samples go out through
 * IMemInputPin, while end of stream and flushing go through the connected IPin.
 */
#include "platform/dshow/DsOutputPin.h"

CDsOutputPin::CDsOutputPin(CDsFilter* filter, CRITICAL_SECTION* lock, const wchar_t* name)
    : CDsPin(filter, lock, name, PINDIR_OUTPUT), m_pInput(nullptr), m_pAllocator(nullptr)
{
}

CDsOutputPin::~CDsOutputPin()
{
  if (m_pAllocator)
    m_pAllocator->Release();
  if (m_pInput)
    m_pInput->Release();
}

HRESULT CDsOutputPin::SetBuffers(IMemAllocator* allocator, long count, long bytes)
{
  ALLOCATOR_PROPERTIES wanted = {};
  wanted.cBuffers = count;
  wanted.cbBuffer = bytes;
  wanted.cbAlign = 1;
  ALLOCATOR_PROPERTIES granted = {};
  const HRESULT hr = allocator->SetProperties(&wanted, &granted);
  if (FAILED(hr))
    return hr;
  // An allocator may grant something other than what was asked. Larger buffers are accepted and
  // smaller ones refused: asking for 4096 bytes and getting 2048 gives E_FAIL.
  return granted.cbBuffer < bytes ? E_FAIL : S_OK;
}

HRESULT CDsOutputPin::CompleteConnect(IPin* receivePin)
{
  IMemInputPin* input = nullptr;
  if (FAILED(receivePin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input))) || !input)
    return VFW_E_NO_TRANSPORT;
  const HRESULT hr = DecideAllocator(input);
  if (FAILED(hr)) {
    input->Release();
    return hr;
  }
  // The reference from QueryInterface passes to m_pInput once an allocator is agreed.
  m_pInput = input;
  return S_OK;
}

HRESULT CDsOutputPin::TryAllocator(IMemInputPin* input, IMemAllocator* allocator, const ALLOCATOR_PROPERTIES& wishes)
{
  // DecideBufferSize gets a copy that it can change, so a second attempt starts from the same
  // wishes.
  ALLOCATOR_PROPERTIES requested = wishes;
  HRESULT hr = DecideBufferSize(allocator, &requested);
  // The input is told after the buffers are sized, and the allocator is kept only if both steps
  // succeed.
  if (SUCCEEDED(hr))
    hr = input->NotifyAllocator(allocator, FALSE);
  if (FAILED(hr))
    return hr;
  m_pAllocator = allocator;
  m_pAllocator->AddRef();
  return S_OK;
}

HRESULT CDsOutputPin::DecideAllocator(IMemInputPin* input)
{
  ALLOCATOR_PROPERTIES wishes = {};
  // The requirements are optional: CDsInputPin answers E_NOTIMPL, and wishes is then zero apart
  // from an alignment of 1.
  if (FAILED(input->GetAllocatorRequirements(&wishes)))
    wishes = ALLOCATOR_PROPERTIES();
  if (wishes.cbAlign == 0)
    wishes.cbAlign = 1;

  IMemAllocator* allocator = nullptr;
  HRESULT hr = input->GetAllocator(&allocator);
  if (SUCCEEDED(hr) && allocator) {
    hr = TryAllocator(input, allocator, wishes);
    // TryAllocator took a reference of its own for m_pAllocator, so this gives up just the local
    // one.
    allocator->Release();
    if (SUCCEEDED(hr))
      return hr;
  }
  // Reached when the input offered no allocator or the attempt with it failed.
  allocator = nullptr;
  hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                        reinterpret_cast<void**>(&allocator));
  if (FAILED(hr) || !allocator)
    return FAILED(hr) ? hr : E_OUTOFMEMORY;
  hr = TryAllocator(input, allocator, wishes);
  allocator->Release();
  return hr;
}

HRESULT CDsOutputPin::BreakConnect()
{
  if (m_pAllocator) {
    // The input may still hold the allocator, so releasing it need not end its use; Decommit makes
    // waiting GetBuffer calls return with an error.
    m_pAllocator->Decommit();
    m_pAllocator->Release();
    m_pAllocator = nullptr;
  }
  if (m_pInput) {
    m_pInput->Release();
    m_pInput = nullptr;
  }
  return S_OK;
}

HRESULT CDsOutputPin::Active()
{
  return m_pAllocator ? m_pAllocator->Commit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CDsOutputPin::Inactive()
{
  return m_pAllocator ? m_pAllocator->Decommit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CDsOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                        DWORD flags)
{
  if (!sample)
    return E_POINTER;
  *sample = nullptr;
  if (!m_pAllocator)
    return VFW_E_NO_ALLOCATOR;
  // This can wait until a buffer is free, unless flags contains AM_GBF_NOWAIT.
  return m_pAllocator->GetBuffer(sample, start, stop, flags);
}

HRESULT CDsOutputPin::Deliver(IMediaSample* sample)
{
  if (!m_pInput)
    return VFW_E_NOT_CONNECTED;
  // The input's own result is passed back, including the S_FALSE that CDsInputPin gives while
  // flushing.
  return m_pInput->Receive(sample);
}

HRESULT CDsOutputPin::DeliverEndOfStream()
{
  IPin* connected = GetConnected();
  if (!connected)
    return VFW_E_NOT_CONNECTED;
  return connected->EndOfStream();
}

HRESULT CDsOutputPin::DeliverBeginFlush()
{
  IPin* connected = GetConnected();
  if (!connected)
    return VFW_E_NOT_CONNECTED;
  return connected->BeginFlush();
}

HRESULT CDsOutputPin::DeliverEndFlush()
{
  IPin* connected = GetConnected();
  if (!connected)
    return VFW_E_NOT_CONNECTED;
  return connected->EndFlush();
}
