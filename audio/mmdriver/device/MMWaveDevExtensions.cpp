// The extension tables until the device's run exists.
#include "audio/mmdriver/device/MMWaveDevExtensions.h"

#include "audio/engine/entry/AudErrors.h"

HRESULT STDMETHODCALLTYPE CMMMidiController::SetController(int, int, DWORD)
{
  return AudSetHR(E_NOTIMPL);
}
HRESULT STDMETHODCALLTYPE CMMMidiController::ResetControllers() { return AudSetHR(E_NOTIMPL); }
HRESULT STDMETHODCALLTYPE CMMScrub::EnableScrubbing(int) { return AudSetHR(E_NOTIMPL); }
HRESULT STDMETHODCALLTYPE CMMScrub::ScrubTo(long) { return AudSetHR(E_NOTIMPL); }
HRESULT STDMETHODCALLTYPE CMMVUMeter::GetOutputMeters(long*) { return AudSetHR(E_NOTIMPL); }
HRESULT STDMETHODCALLTYPE CMMVUMeter::GetInputMeters(long*) { return AudSetHR(E_NOTIMPL); }
HRESULT STDMETHODCALLTYPE CMMVUMeter::EnableInputMonitor(int) { return AudSetHR(E_NOTIMPL); }
HRESULT STDMETHODCALLTYPE CMMMixdown::EnableMixdown(int, int) { return AudSetHR(E_NOTIMPL); }
HRESULT STDMETHODCALLTYPE CMMMixdown::GetMixdownEvents(int, CAudEvent** left, CAudEvent** right)
{
  if (left)
    *left = nullptr;
  if (right)
    *right = nullptr;
  return AudSetHR(E_NOTIMPL);
}
