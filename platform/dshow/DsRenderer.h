// CDsRenderer: a filter with one input pin that renders every sample it is
// given on the delivering thread, under a render lock of its own, and tells
// the graph when the stream ended (EC_COMPLETE, at once while running, else
// when it next runs). It says it is a renderer through IAMFilterMiscFlags,
// which graphs need before they report completion.
#pragma once

#include "platform/dshow/DsFilter.h"
#include "platform/dshow/DsRendererInputPin.h"

class CDsRenderer : public CDsFilter, public IAMFilterMiscFlags
{
public:
  CDsRenderer(const wchar_t* name, IUnknown* outer, REFCLSID clsid);
  ~CDsRenderer() override;

  // Hooks: the types taken, the type agreed, one sample to render.
  virtual HRESULT CheckMediaType(const CDsMediaType* type) = 0;
  virtual HRESULT SetMediaType(const CDsMediaType* type);
  virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;

  CDsRendererInputPin* GetInputPin() { return &m_pin; }
  CRITICAL_SECTION* GetRenderLock() { return &m_renderLock; }

  // Called by the pin.
  HRESULT OnReceive(IMediaSample* sample);
  HRESULT OnEndOfStream();

  int GetPinCount() override { return 1; }
  CDsPin* GetPin(int n) override { return n == 0 ? &m_pin : nullptr; }

  DS_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID iid, void** out) override;

  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
  // IAMFilterMiscFlags
  ULONG STDMETHODCALLTYPE GetMiscFlags() override;

private:
  void SendComplete();

  CRITICAL_SECTION m_stateLock;
  CRITICAL_SECTION m_renderLock;
  CDsRendererInputPin m_pin;
  bool m_bEndOfStream;
  bool m_bCompleteSent;
};
