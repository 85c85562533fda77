// The narrow interfaces through which start-up and shut-down reach parts of
// the program that are not built yet (the settings migration, SoundFonts,
// the plug-in menu, the MIDI ports dialog). Each answers "not available"
// and the start-up goes on as it does when that step fails without ending it.
// When a part is built, its real entry replaces the one here.
#pragma once

enum SubsystemResult
{
    SubsystemOk = 1,
    SubsystemNotAvailable = 2
};

SubsystemResult RunSettingsMigration();
SubsystemResult LoadSoundFontSupport();
void UnloadSoundFontSupport();
SubsystemResult BuildPlugInMenu();
void ReleasePlugInSupport();
SubsystemResult AskForMissingPorts();
