// The system's wave devices through winmm.
#include "audio/mmdriver/settings/WaveDeviceList.h"

namespace {

// Holds no state: each call asks winmm again, so a count may differ from one call to the next and
// capabilities can fail for an id counted earlier.
class CSystemWaveDevices final : public IWaveDeviceList
{
public:
  UINT OutputCount() const override { return waveOutGetNumDevs(); }
  UINT InputCount() const override { return waveInGetNumDevs(); }
  MMRESULT OutputCaps(UINT device, WAVEOUTCAPSA* caps) const override
  {
    return waveOutGetDevCapsA(device, caps, sizeof *caps);
  }
  MMRESULT InputCaps(UINT device, WAVEINCAPSA* caps) const override
  {
    return waveInGetDevCapsA(device, caps, sizeof *caps);
  }
};

} // namespace

const IWaveDeviceList& SystemWaveDevices()
{
  // Built on first use and kept until the process ends, so the address CMMConfig stores stays
  // valid.
  static CSystemWaveDevices devices;
  return devices;
}
