// CDsTransformInPlace: a filter with one input and one output pin that
// changes each sample in its own buffer and passes the same sample on. The
// output offers exactly the input's type; the derived filter says which
// input types it takes and does the work.
#pragma once

#include "platform/dshow/DsFilter.h"
#include "platform/dshow/DsTransformPins.h"

class CDsTransformInPlace : public CDsFilter
{
public:
  CDsTransformInPlace(const wchar_t* name, IUnknown* outer, REFCLSID clsid);
  ~CDsTransformInPlace() override;

  // Hooks: S_OK for an input type the filter takes; the work on one sample
  // (a failure is returned upstream and nothing is passed on; S_FALSE passes
  // nothing on and goes on).
  virtual HRESULT CheckInputType(const CDsMediaType* type) = 0;
  virtual HRESULT Transform(IMediaSample* sample) = 0;
  // The end of the stream reached the input; passed on after this.
  virtual HRESULT OnEndOfStream();

  CDsTransformInputPin* GetInputPin() { return &m_input; }
  CDsTransformOutputPin* GetOutputPin() { return &m_output; }

  int GetPinCount() override { return 2; }
  CDsPin* GetPin(int n) override;

private:
  CRITICAL_SECTION m_stateLock;
  CDsTransformInputPin m_input;
  CDsTransformOutputPin m_output;
};
