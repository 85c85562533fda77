// What the input and output pins of the layer's transform filters share:
// the agreed type goes to the filter's SetMediaType, and the input pin
// hands the end of the stream and flushes to the filter, passing the end of
// the stream on after the filter's own.
#pragma once

#include "platform/dshow/DsInputPin.h"
#include "platform/dshow/DsOutputPin.h"

class CDsTransformBase;

class CDsTransformBaseInputPin : public CDsInputPin
{
public:
  CDsTransformBaseInputPin(CDsTransformBase* filter, CRITICAL_SECTION* lock, const wchar_t* name);

  HRESULT SetMediaType(const CDsMediaType* type) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;

protected:
  CDsTransformBase* m_pBase;
};

class CDsTransformBaseOutputPin : public CDsOutputPin
{
public:
  CDsTransformBaseOutputPin(CDsTransformBase* filter, CRITICAL_SECTION* lock, const wchar_t* name);

  HRESULT SetMediaType(const CDsMediaType* type) override;

protected:
  CDsTransformBase* m_pBase;
};
