// CDsRendererInputPin: the input pin of CDsRenderer; it hands types,
// samples and the end of the stream to its renderer.
#pragma once

#include "platform/dshow/DsInputPin.h"

class CDsRenderer;

class CDsRendererInputPin : public CDsInputPin
{
public:
  CDsRendererInputPin(CDsRenderer* renderer, CRITICAL_SECTION* lock);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT SetMediaType(const CDsMediaType* type) override;
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;

private:
  CDsRenderer* m_pRenderer;
};
