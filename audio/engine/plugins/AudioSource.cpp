/*
 * Works out the voice count and polyphony for mixers from the wave device in use and the engine's
 * track limit.
 */
#include "audio/engine/plugins/AudioSource.h"

#include <climits>

#include "audio/engine/driver/AudGuids.h"
#include "audio/engine/driver/WaveDev.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"

namespace {

bool IsMultimediaDevice()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return false;
  const GUID id = device->GetDeviceCLSID();
  return IsEqualGUID(id, CLSID_WaveWindowsMM) != 0;
}

}  // namespace

int CAudioSource::getHardwareVoices()
{
  // INT_MAX cannot be doubled in an int, so with hardware installed a fixed count replaces it.
  if (AudIsHardwareInstalled() && AudGetMaxTracks() == INT_MAX)
    return IsMultimediaDevice() ? 32 : 1;
  return AudGetMaxTracks() * 2;
}

int CAudioSource::getHardwarePolyphony()
{
  return IsMultimediaDevice() ? 1 : 0;
}
