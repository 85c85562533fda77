// The two pins of CDsTransformInPlace.
#pragma once

#include "platform/dshow/DsTransformBasePins.h"

class CDsTransformInPlace;

// Takes the types the filter takes; transforms each sample and hands it to
// the output pin.
class CDsTransformInputPin : public CDsTransformBaseInputPin
{
public:
  CDsTransformInputPin(CDsTransformInPlace* filter, CRITICAL_SECTION* lock);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;

private:
  CDsTransformInPlace* m_pTransform;
};

// Offers the input's type only, once the input is connected, and buffers as
// large as the input's.
class CDsTransformOutputPin : public CDsTransformBaseOutputPin
{
public:
  CDsTransformOutputPin(CDsTransformInPlace* filter, CRITICAL_SECTION* lock);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT GetMediaType(int position, CDsMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested) override;

private:
  CDsTransformInPlace* m_pTransform;
};
