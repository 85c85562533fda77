// The two pins of CDsBufToBufTransform.
#pragma once

#include "platform/dshow/DsInputPin.h"
#include "platform/dshow/DsOutputPin.h"

class CDsBufToBufTransform;

// Takes the types the filter takes (and, with the output connected, can
// turn into the output's type); each sample becomes a new output sample.
class CDsBufToBufInputPin : public CDsInputPin
{
public:
  CDsBufToBufInputPin(CDsBufToBufTransform* filter, CRITICAL_SECTION* lock);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT SetMediaType(const CDsMediaType* type) override;
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;

private:
  CDsBufToBufTransform* m_pTransform;
};

// Offers the filter's output types once the input is connected and takes
// those the filter can make from the input's type.
class CDsBufToBufOutputPin : public CDsOutputPin
{
public:
  CDsBufToBufOutputPin(CDsBufToBufTransform* filter, CRITICAL_SECTION* lock);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT SetMediaType(const CDsMediaType* type) override;
  HRESULT GetMediaType(int position, CDsMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested) override;

private:
  CDsBufToBufTransform* m_pTransform;
};
