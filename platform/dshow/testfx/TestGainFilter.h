// CTestGainFilter: the tests' gain plug-in in all its kinds. It multiplies
// 16-bit samples in place (wrapping like the engine's own sums) and, in its
// two-pass kind, offers the processing interface with two passes and a
// gain that depends on the pass.
#pragma once

#include "platform/dshow/AudioPlugIn.h"
#include "platform/dshow/DsTransformInPlace.h"
#include "platform/dshow/testfx/TestPlugInKinds.h"

class CTestGainFilter : public CDsTransformInPlace, public IAudioPlugIn
{
public:
  // A new filter with one reference; null when out of memory.
  static CTestGainFilter* Create(ETestPlugInKind kind, REFCLSID clsid);

  HRESULT CheckInputType(const CDsMediaType* type) override;
  HRESULT Transform(IMediaSample* sample) override;

  DS_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID iid, void** out) override;

  // IAudioPlugIn
  HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;
  int STDMETHODCALLTYPE GetPassCount() override;
  BOOL STDMETHODCALLTYPE BeginPass(int pass, long start, long length) override;
  // The rest of the interface is not used by the hosts that run these
  // filters: no state, any format, no tail.
  int STDMETHODCALLTYPE GetStateSize() override { return 0; }
  int STDMETHODCALLTYPE GetState(void*, int) override { return 0; }
  BOOL STDMETHODCALLTYPE SetState(const void*, int) override { return TRUE; }
  BOOL STDMETHODCALLTYPE IsInputFormatSupported(const WAVEFORMATEX*) override { return TRUE; }
  BOOL STDMETHODCALLTYPE SetInputFormat(const WAVEFORMATEX*) override { return TRUE; }
  BOOL STDMETHODCALLTYPE BeginStreaming() override { return TRUE; }
  BOOL STDMETHODCALLTYPE GetTail(short*, int, int* written) override
  {
    if (written)
      *written = 0;
    return FALSE;
  }
  BOOL STDMETHODCALLTYPE EndStreaming() override { return TRUE; }

  int GetGain() const { return m_gain; }

private:
  CTestGainFilter(ETestPlugInKind kind, REFCLSID clsid);

  ETestPlugInKind m_kind;
  int m_gain;
};
