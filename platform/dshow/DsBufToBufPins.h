// The two pins of CDsBufToBufTransform.
#pragma once

#include "platform/dshow/DsTransformBasePins.h"

class CDsBufToBufTransform;

// Takes the types the filter takes (and, with the output connected, can
// turn into the output's type); each sample becomes a new output sample.
class CDsBufToBufInputPin : public CDsTransformBaseInputPin
{
public:
  CDsBufToBufInputPin(CDsBufToBufTransform* filter, CRITICAL_SECTION* lock);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;

private:
  CDsBufToBufTransform* m_pTransform;
};

// Offers the filter's output types once the input is connected and takes
// those the filter can make from the input's type.
class CDsBufToBufOutputPin : public CDsTransformBaseOutputPin
{
public:
  CDsBufToBufOutputPin(CDsBufToBufTransform* filter, CRITICAL_SECTION* lock);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT GetMediaType(int position, CDsMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested) override;

private:
  CDsBufToBufTransform* m_pTransform;
};
