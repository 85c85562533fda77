// The two pins of CDsTransformInPlace.
#pragma once

#include "platform/dshow/DsInputPin.h"
#include "platform/dshow/DsOutputPin.h"

class CDsTransformInPlace;

// Takes the types the filter takes; transforms each sample and hands it to
// the output pin.
class CDsTransformInputPin : public CDsInputPin
{
public:
  CDsTransformInputPin(CDsTransformInPlace* filter, CRITICAL_SECTION* lock);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT SetMediaType(const CDsMediaType* type) override;
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;

private:
  CDsTransformInPlace* m_pTransform;
};

// Offers the input's type only, once the input is connected, and buffers as
// large as the input's.
class CDsTransformOutputPin : public CDsOutputPin
{
public:
  CDsTransformOutputPin(CDsTransformInPlace* filter, CRITICAL_SECTION* lock);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT SetMediaType(const CDsMediaType* type) override;
  HRESULT GetMediaType(int position, CDsMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested) override;

private:
  CDsTransformInPlace* m_pTransform;
};
