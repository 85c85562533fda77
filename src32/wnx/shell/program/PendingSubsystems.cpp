#include "src32/wnx/shell/program/PendingSubsystems.h"

// Not yet part of the program: "not available" everywhere, with nothing
// done. (The migration in particular searches no drive and copies no file.)

SubsystemResult RunSettingsMigration() { return SubsystemNotAvailable; }
SubsystemResult LoadSoundFontSupport() { return SubsystemNotAvailable; }
void UnloadSoundFontSupport() {}
SubsystemResult BuildPlugInMenu() { return SubsystemNotAvailable; }
void ReleasePlugInSupport() {}
SubsystemResult AskForMissingPorts() { return SubsystemNotAvailable; }
