// IWaveDeviceList: the system's wave devices as the driver sees them (counts
// and capabilities). The system list asks winmm; tests hand in their own.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include "audio/mmdriver/MMDrvApi.h"

class IWaveDeviceList
{
public:
  virtual UINT OutputCount() const = 0;
  virtual UINT InputCount() const = 0;
  // A multimedia result; the capabilities are valid only on success.
  virtual MMRESULT OutputCaps(UINT device, WAVEOUTCAPSA* caps) const = 0;
  virtual MMRESULT InputCaps(UINT device, WAVEINCAPSA* caps) const = 0;

protected:
  ~IWaveDeviceList() = default;
};

// The devices winmm reports.
VLWAUDMM_API const IWaveDeviceList& SystemWaveDevices();
