// CDsOutputPin: an output pin that agrees an allocator with the input pin it
// connects to (the input pin's own, else a memory allocator), commits it
// while streaming and delivers samples and the end of the stream. The
// derived pin says how many buffers of what size it needs.
#pragma once

#include "platform/dshow/DsPin.h"

class CDsOutputPin : public CDsPin
{
public:
  CDsOutputPin(CDsFilter* filter, CRITICAL_SECTION* lock, const wchar_t* name);
  ~CDsOutputPin() override;

  // Sets the properties on allocator (requested holds the input pin's wishes,
  // zero where it has none) and checks what was granted.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested) = 0;

  // Asks allocator for count buffers of bytes each; E_FAIL when it grants
  // smaller ones. For DecideBufferSize.
  static HRESULT SetBuffers(IMemAllocator* allocator, long count, long bytes);

  IMemAllocator* GetAllocator() const { return m_pAllocator; }
  // An empty sample of the agreed allocator (blocks while none is free).
  HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags);
  // Hands sample to the connected input pin; VFW_E_NOT_CONNECTED without one.
  HRESULT Deliver(IMediaSample* sample);
  HRESULT DeliverEndOfStream();
  // Pass a flush on to the connected pin; VFW_E_NOT_CONNECTED without one.
  HRESULT DeliverBeginFlush();
  HRESULT DeliverEndFlush();

  HRESULT CompleteConnect(IPin* receivePin) override;
  HRESULT BreakConnect() override;
  HRESULT Active() override;
  HRESULT Inactive() override;

private:
  HRESULT DecideAllocator(IMemInputPin* input);
  HRESULT TryAllocator(IMemInputPin* input, IMemAllocator* allocator, const ALLOCATOR_PROPERTIES& wishes);

  IMemInputPin* m_pInput;
  IMemAllocator* m_pAllocator;
};
