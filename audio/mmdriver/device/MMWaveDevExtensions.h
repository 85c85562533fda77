// The wave device's extension tables: each forwards to its device.
#pragma once

#include "audio/engine/driver/WaveDev.h"

// Declares four small adapters that let one wave device offer its controller, scrub, meter and
// mixdown functions as separate interfaces. Each holds a plain pointer to the device, set at
// construction and neither owned nor checked for null, so the device must outlive its adapters.
class CMMWaveDev;

class CMMMidiController : public IMidiController
{
public:
  explicit CMMMidiController(CMMWaveDev* device) : m_pDevice(device) {}
  HRESULT STDMETHODCALLTYPE SetController(int output, int track, DWORD message) override;
  HRESULT STDMETHODCALLTYPE ResetControllers() override;

private:
  CMMWaveDev* m_pDevice;
};

class CMMScrub : public IScrub
{
public:
  explicit CMMScrub(CMMWaveDev* device) : m_pDevice(device) {}
  HRESULT STDMETHODCALLTYPE EnableScrubbing(int on) override;
  HRESULT STDMETHODCALLTYPE ScrubTo(long position) override;

private:
  CMMWaveDev* m_pDevice;
};

class CMMVUMeter : public IVUMeter
{
public:
  explicit CMMVUMeter(CMMWaveDev* device) : m_pDevice(device) {}
  int STDMETHODCALLTYPE GetOutputMeterCount() override;
  int STDMETHODCALLTYPE GetInputMeterCount() override;
  // The array needs two longs per output in stereo and one in mono; the device zeroes them before
  // it looks at whether a run is playing.
  HRESULT STDMETHODCALLTYPE GetOutputMeters(long* levels) override;
  HRESULT STDMETHODCALLTYPE GetInputMeters(long* levels) override;
  HRESULT STDMETHODCALLTYPE EnableInputMonitor(int on) override;

private:
  CMMWaveDev* m_pDevice;
};

class CMMMixdown : public IMixdown
{
public:
  explicit CMMMixdown(CMMWaveDev* device) : m_pDevice(device) {}
  // An output of -1 chooses the active output in place of a numbered one.
  HRESULT STDMETHODCALLTYPE EnableMixdown(int output, int on) override;
  HRESULT STDMETHODCALLTYPE GetMixdownEvents(int output, CAudEvent** left,
                                             CAudEvent** right) override;

private:
  CMMWaveDev* m_pDevice;
};
