// Finding the input of the same card for each output.
#include "audio/mmdriver/device/DevicePairing.h"

#include <algorithm>

// Reads the capabilities of the inputs once, then walks the outputs in order and gives each the
// first matching input, so lower outputs choose first. With oneDeviceOnly the counts become 1, yet
// partner is still filled for the outputs found, indexed by device number.
DevicePairing PairWaveDevices(const IWaveDeviceList& devices, bool oneDeviceOnly)
{
  DevicePairing pairing = {};
  const int outCount = std::min<int>(devices.OutputCount(), MaxWaveDevices);
  const int inCount = std::min<int>(devices.InputCount(), MaxWaveDevices);
  pairing.outputs = oneDeviceOnly ? 1 : outCount;
  pairing.inputs = oneDeviceOnly ? 1 : inCount;
  for (int i = 0; i < MaxWaveDevices; ++i)
    pairing.partner[i] = -1;

  WAVEINCAPSA inCaps[MaxWaveDevices];
  bool inRead[MaxWaveDevices];
  bool taken[MaxWaveDevices] = {};
  // A failed read is remembered in inRead, which keeps sameCard from looking at capabilities that
  // were not filled in.
  for (int i = 0; i < inCount; ++i)
    inRead[i] = devices.InputCaps(i, &inCaps[i]) == MMSYSERR_NOERROR;

  for (int o = 0; o < outCount; ++o) {
    WAVEOUTCAPSA caps = {};
    if (devices.OutputCaps(o, &caps) != MMSYSERR_NOERROR || (caps.dwSupport & WAVECAPS_SYNC))
      continue;
    auto sameCard = [&](int i) {
      return inRead[i] && inCaps[i].wMid == caps.wMid &&
             inCaps[i].vDriverVersion == caps.vDriverVersion;
    };
    int found = -1;
    for (int i = 0; i < inCount && found < 0; ++i)
      if (!taken[i] && sameCard(i))
        found = i;
    // When the matching inputs are all taken, one is shared: two outputs and one input of the same
    // card both get partner 0.
    if (found >= 0)
      taken[found] = true;
    else
      for (int i = 0; i < inCount && found < 0; ++i)
        if (sameCard(i))
          found = i;
    pairing.partner[o] = found;
  }
  return pairing;
}
