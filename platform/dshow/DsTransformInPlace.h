// CDsTransformInPlace: a filter with one input and one output pin that
// changes each sample in its own buffer and passes the same sample on. The
// output offers exactly the input's type; the derived filter says which
// input types it takes and does the work.
#pragma once

#include "platform/dshow/DsTransformBase.h"
#include "platform/dshow/DsTransformPins.h"

class CDsTransformInPlace : public CDsTransformBase
{
public:
  CDsTransformInPlace(const wchar_t* name, IUnknown* outer, REFCLSID clsid);
  ~CDsTransformInPlace() override;

  // Hooks: S_OK for an input type the filter takes; the work on one sample
  // (a failure is returned upstream and nothing is passed on; S_FALSE passes
  // nothing on and goes on).
  virtual HRESULT CheckInputType(const CDsMediaType* type) = 0;
  virtual HRESULT Transform(IMediaSample* sample) = 0;

  CDsTransformInputPin* GetInputPin() { return &m_input; }
  CDsTransformOutputPin* GetOutputPin() { return &m_output; }
  CDsInputPin* GetInput() override { return &m_input; }
  CDsOutputPin* GetOutput() override { return &m_output; }

private:
  CDsTransformInputPin m_input;
  CDsTransformOutputPin m_output;
};
