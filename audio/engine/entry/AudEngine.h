// CAudEngine: the process-wide driver interfaces of the open engine, through
// which every other part of the engine reaches the driver. All pointers are
// null while the engine is closed or the driver lacks the interface; the
// extension tables are borrowed from the wave device.
#pragma once

#include "audio/engine/AudApi.h"
#include "audio/engine/driver/WaveDev.h"

struct IFileSys;

class VLWAUD_API CAudEngine
{
public:
  static int GetOpenCount();
  static IUnknown* GetDriverObject();
  static IConfig* GetConfig();
  static IFileSys* GetFileSys();
  static IWaveDev* GetWaveDev();
  static IMidiController* GetMidiController();
  static IScrub* GetScrub();
  static IVUMeter* GetVUMeter();
  static ISmpte* GetSmpte();
  static IFxFactory* GetFxFactory();
  static IMixdown* GetMixdown();
  // The outside time-stretch engine (its IVariTimeStretch), or null.
  static IUnknown* GetTimeStretch();
};
