// CDsInputPin: an input pin that takes samples through IMemInputPin. It
// offers a memory allocator of its own when the output pin asks, keeps the
// one agreed, refuses samples while its filter is stopped or flushing and
// hands the rest to the derived pin's Receive.
#pragma once

#include "platform/dshow/DsPin.h"

class CDsInputPin : public CDsPin, public IMemInputPin
{
public:
  CDsInputPin(CDsFilter* filter, CRITICAL_SECTION* lock, const wchar_t* name);
  ~CDsInputPin() override;

  IMemAllocator* GetAllocator() const { return m_pAllocator; }
  bool IsFlushing() const { return m_bFlushing; }
  // S_OK when a sample may be taken now, else the reason not to.
  HRESULT CheckStreaming() const;

  HRESULT BreakConnect() override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return CDsPin::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return CDsPin::Release(); }

  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;

  // IMemInputPin
  HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override;
  HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
  HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override;

private:
  IMemAllocator* m_pAllocator;
  bool m_bFlushing;
};
