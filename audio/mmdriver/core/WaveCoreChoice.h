// Which wave core the driver uses: the setting Core decides (16 the 16-bit
// core of the bridge library, 32 the built-in core), otherwise the platform
// (Windows 95 the 16-bit core, the NT family the built-in one).
#pragma once

#include "audio/mmdriver/core/WaveCore.h"

enum WaveCoreKind
{
  WaveCoreNone = 0,
  WaveCore16 = 1,
  WaveCoreBuiltin = 2
};

struct WaveCoreChoice
{
  IWaveCore* core = nullptr;
  WaveCoreKind kind = WaveCoreNone;
  HMODULE bridge = nullptr;  // the bridge library when loaded
};

// Chooses the core for the Core setting and the platform id of
// GetVersionEx, loads the bridge library when needed and initialises the
// core. E_FAIL (also in theAudHR), nothing kept, when no core is usable.
VLWAUDMM_API HRESULT ChooseWaveCore(int coreSetting, DWORD platformId, WaveCoreChoice* choice);
// The platform id of the running system.
VLWAUDMM_API DWORD CurrentPlatformId();
// Terminates the core and unloads the bridge library; the choice is emptied.
VLWAUDMM_API void ReleaseWaveCore(WaveCoreChoice* choice);
