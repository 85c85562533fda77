// Pairing each wave output with a wave input of the same card: the same
// manufacturer and driver version, a free input first.
#pragma once

#include "audio/mmdriver/settings/WaveDeviceList.h"

enum { MaxWaveDevices = 32 };

struct DevicePairing
{
  int outputs;                         // output streams
  int inputs;                          // input streams
  int partner[MaxWaveDevices];         // input of each output, -1 none
};

// Counts (1 and 1 when only one device is allowed) and the partner of every
// output: -1 when its capabilities cannot be read or it plays only
// synchronously.
VLWAUDMM_API DevicePairing PairWaveDevices(const IWaveDeviceList& devices, bool oneDeviceOnly);
