// The narrow interfaces through which start-up and shut-down reach parts of
// the program that are not built yet (the instrument definitions editor),
// the plug-in menu and the SoundFont banks. Each answers "not available"
// and the start-up goes on as it does when that step fails without ending it.
// When a part is built, its real entry replaces the one here.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

enum SubsystemResult
{
    SubsystemOk = 1,
    SubsystemNotAvailable = 2
};

// SoundFont banks (src32/wnx/effects/soundfont/): loaded at engine start
// when the manager library is there, released at shut-down.
SubsystemResult LoadSoundFontSupport();
void UnloadSoundFontSupport();
// The plug-in list and its "ActiveMovie" pop-up in Edit > Audio
// (src32/wnx/effects/plugins/): built once the frame exists, released at
// shut-down.
SubsystemResult BuildPlugInMenu();
void ReleasePlugInSupport();
// After the MIDI output ports changed: the current song's SoundFont banks
// are loaded again for the new ports.
SubsystemResult ReloadSongSoundFonts();

class CInstrument;
// The instrument definitions editor, opened on an instrument (or none);
// nonzero when definitions were changed and saved. Until the editor exists
// it shows nothing and changes nothing. Tests put an editor of their own
// in its place; null puts the stand-in back.
int DoInstrumentTreeDialog(HWND parent, CInstrument* instrument);
typedef int (*InstrumentTreeDialogProc)(HWND parent, CInstrument* instrument);
InstrumentTreeDialogProc SetInstrumentTreeDialog(InstrumentTreeDialogProc editor);
// The editor itself (src32/wnx/effects/instruments/), which the program
// puts in place at start-up.
int RunInstrumentTreeDialog(HWND parent, CInstrument* instrument);
