// The extension tables forward to their device.
#include "audio/mmdriver/device/MMWaveDevExtensions.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/mmdriver/device/MMWaveDev.h"

// Passes calls on the controller, scrub, meter and mixdown interfaces straight to the wave device,
// whose result comes back unchanged. No state is kept here and no argument is checked, so null
// pointers and bad output numbers reach the device's methods. The output number given to
// SetController is dropped: the device takes only track and message.
HRESULT STDMETHODCALLTYPE CMMMidiController::SetController(int, int track, DWORD message)
{
  return m_pDevice->SetController(track, message);
}

HRESULT STDMETHODCALLTYPE CMMMidiController::ResetControllers()
{
  return m_pDevice->ResetControllers();
}

HRESULT STDMETHODCALLTYPE CMMScrub::EnableScrubbing(int on)
{
  return m_pDevice->EnableScrubbing(on);
}

HRESULT STDMETHODCALLTYPE CMMScrub::ScrubTo(long position)
{
  return m_pDevice->ScrubTo(position);
}

int STDMETHODCALLTYPE CMMVUMeter::GetOutputMeterCount()
{
  // Stereo outputs have a left and a right meter: two outputs give 4 values in stereo and 2 in
  // mono.
  return m_pDevice->GetOutputCount() * (m_pDevice->IsMono() ? 1 : 2);
}

int STDMETHODCALLTYPE CMMVUMeter::GetInputMeterCount()
{
  // Not doubled for stereo as the outputs are: the device's GetInputMeters takes this same count
  // as the number of values it may write.
  return m_pDevice->GetInputCount();
}

HRESULT STDMETHODCALLTYPE CMMVUMeter::GetOutputMeters(long* levels)
{
  return m_pDevice->GetOutputMeters(levels);
}

HRESULT STDMETHODCALLTYPE CMMVUMeter::GetInputMeters(long* levels)
{
  return m_pDevice->GetInputMeters(levels);
}

HRESULT STDMETHODCALLTYPE CMMVUMeter::EnableInputMonitor(int on)
{
  return m_pDevice->EnableInputMonitor(on);
}

HRESULT STDMETHODCALLTYPE CMMMixdown::EnableMixdown(int output, int on)
{
  return m_pDevice->EnableMixdown(output, on);
}

HRESULT STDMETHODCALLTYPE CMMMixdown::GetMixdownEvents(int output, CAudEvent** left,
                                                       CAudEvent** right)
{
  return m_pDevice->GetMixdownEvents(output, left, right);
}
