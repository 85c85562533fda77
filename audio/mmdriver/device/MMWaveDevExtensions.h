// The wave device's extension tables. Their work belongs to the run of the
// device, which this library does not have yet: every operation answers
// E_NOTIMPL (also in theAudHR), the counts 0.
#pragma once

#include "audio/engine/driver/WaveDev.h"

class CMMMidiController : public IMidiController
{
public:
  HRESULT STDMETHODCALLTYPE SetController(int output, int track, DWORD message) override;
  HRESULT STDMETHODCALLTYPE ResetControllers() override;
};

class CMMScrub : public IScrub
{
public:
  HRESULT STDMETHODCALLTYPE EnableScrubbing(int on) override;
  HRESULT STDMETHODCALLTYPE ScrubTo(long position) override;
};

class CMMVUMeter : public IVUMeter
{
public:
  int STDMETHODCALLTYPE GetOutputMeterCount() override { return 0; }
  int STDMETHODCALLTYPE GetInputMeterCount() override { return 0; }
  HRESULT STDMETHODCALLTYPE GetOutputMeters(long* levels) override;
  HRESULT STDMETHODCALLTYPE GetInputMeters(long* levels) override;
  HRESULT STDMETHODCALLTYPE EnableInputMonitor(int on) override;
};

class CMMMixdown : public IMixdown
{
public:
  HRESULT STDMETHODCALLTYPE EnableMixdown(int output, int on) override;
  HRESULT STDMETHODCALLTYPE GetMixdownEvents(int output, CAudEvent** left,
                                             CAudEvent** right) override;
};
