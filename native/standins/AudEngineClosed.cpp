// CAudEngine as the native build has it: the engine is never opened there
// (opening loads the driver library through COM, which the native build
// does not have), so every driver interface is null and the open count 0,
// exactly what the engine answers while it is closed. The native build
// compiles this file in place of audio/engine/entry/AudEngine.cpp; the rest
// of the engine then runs its "no driver" paths.
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"

int CAudEngine::GetOpenCount() { return 0; }
IUnknown* CAudEngine::GetDriverObject() { return nullptr; }
IConfig* CAudEngine::GetConfig() { return nullptr; }
IFileSys* CAudEngine::GetFileSys() { return nullptr; }
IWaveDev* CAudEngine::GetWaveDev() { return nullptr; }
IMidiController* CAudEngine::GetMidiController() { return nullptr; }
IScrub* CAudEngine::GetScrub() { return nullptr; }
IVUMeter* CAudEngine::GetVUMeter() { return nullptr; }
ISmpte* CAudEngine::GetSmpte() { return nullptr; }
IFxFactory* CAudEngine::GetFxFactory() { return nullptr; }
IMixdown* CAudEngine::GetMixdown() { return nullptr; }
IUnknown* CAudEngine::GetTimeStretch() { return nullptr; }

// The effect factory belongs to the driver: none while the engine is closed.
int AudGetFxFactory(IFxFactory** out)
{
  return 0;
}
