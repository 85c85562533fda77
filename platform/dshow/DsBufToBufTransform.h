// CDsBufToBufTransform: a filter with one input and one output pin that
// reads each input sample and writes a new output sample from the output
// pin's own allocator, possibly of another type and length. The derived
// filter says which types it takes and offers, how large the output
// buffers are, and does the work.
#pragma once

#include "platform/dshow/DsBufToBufPins.h"
#include "platform/dshow/DsTransformBase.h"

class CDsBufToBufTransform : public CDsTransformBase
{
public:
  CDsBufToBufTransform(const wchar_t* name, IUnknown* outer, REFCLSID clsid);
  ~CDsBufToBufTransform() override;

  // S_OK for an input type the filter takes.
  virtual HRESULT CheckInputType(const CDsMediaType* type) = 0;
  // S_OK when input can be turned into output.
  virtual HRESULT CheckTransform(const CDsMediaType* input, const CDsMediaType* output) = 0;
  // The output types offered, as CDsPin::GetMediaType.
  virtual HRESULT GetMediaType(int position, CDsMediaType* type) = 0;
  // Sets the output allocator's buffers (SetProperties on allocator).
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested) = 0;
  // Fills output from input: S_OK delivers output, S_FALSE drops it, a
  // failure is returned upstream.
  virtual HRESULT Transform(IMediaSample* input, IMediaSample* output) = 0;

  CDsBufToBufInputPin* GetInputPin() { return &m_input; }
  CDsBufToBufOutputPin* GetOutputPin() { return &m_output; }
  CDsInputPin* GetInput() override { return &m_input; }
  CDsOutputPin* GetOutput() override { return &m_output; }

private:
  CDsBufToBufInputPin m_input;
  CDsBufToBufOutputPin m_output;
};
