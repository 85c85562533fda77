// CDsTransformBase: what the layer's transform filters share: the filter
// (state) lock and the receive lock, the start and stop of streaming, the
// media types their pins agree on, the end of the stream and flushes. The
// derived filter has the pins and does the work; it takes the locks itself
// where it needs them (the filter lock before the receive lock).
#pragma once

#include "platform/dshow/DsFilter.h"
#include "platform/dshow/DsMediaType.h"

class CDsInputPin;
class CDsOutputPin;

class CDsTransformBase : public CDsFilter
{
public:
  CDsTransformBase(const wchar_t* name, IUnknown* outer, REFCLSID clsid);
  ~CDsTransformBase() override;

  virtual CDsInputPin* GetInput() = 0;
  virtual CDsOutputPin* GetOutput() = 0;

  // Streaming starts (stopped to paused, with the input connected) and
  // stops; a failing start fails the pause.
  virtual HRESULT StartStreaming();
  virtual HRESULT StopStreaming();
  // A pin agreed on type (already stored by the pin).
  virtual HRESULT SetMediaType(PIN_DIRECTION direction, const CDsMediaType* type);
  // The end of the stream reached the input; the pin passes it on after
  // this, whatever it returns, and returns its failure.
  virtual HRESULT OnEndOfStream();
  // A flush reached the input: the defaults pass it downstream.
  virtual HRESULT BeginFlush();
  virtual HRESULT EndFlush();

  CRITICAL_SECTION* GetReceiveLock() { return &m_receiveLock; }

  int GetPinCount() override { return 2; }
  CDsPin* GetPin(int n) override;

  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Pause() override;

private:
  CRITICAL_SECTION m_stateLock;
  CRITICAL_SECTION m_receiveLock;
};
