// A copy of every setting the dialogs may change, of the driver and of the
// engine, taken before the dialogs run and put back when the user cancels.
#pragma once

#include "audio/engine/settings/AudConfig.h"
#include "audio/mmdriver/settings/MMConfig.h"

class CMMSettingsSnapshot
{
public:
  CMMSettingsSnapshot(const CMMConfig& driver, const CAudConfig& engine);
  void Restore(CMMConfig* driver, CAudConfig* engine) const;
  int LowLatency() const { return m_driver.lowLatency; }

private:
  struct DriverValues
  {
    int driverId, waveInId;
    long queueMs, scrubMs, scrubLoops;
    int multiMix, halfDuplex, fs, altTiming, syncMaxErr, syncDivisor, profiled, firstWaveOpen, smpteMode;
    int waveInBuffers, waveOutBuffers, lowLatency, linkSendPan, oldPreSync, traceIsr, core;
    DeviceProfile output[DeviceProfileRows];
    DeviceProfile input[DeviceProfileRows];
  };
  struct EngineValues
  {
    int picCacheMb;
    char pictureDir[CAudConfig::FolderSize];
    int fxMemoEnabled;
    long fxMemoThreshold;
    char dataDir[CAudConfig::FolderSize];
    char takeDir[CAudConfig::FolderSize];
    int copyOnImport, readCache, writeCache, saveTakes, clipMix, diskBlockFactor, multiBlockRead, multiBlockWrite;
  };
  DriverValues m_driver;
  EngineValues m_engine;
};
