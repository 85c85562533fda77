// What start-up, shut-down and the shell's dialogs use of the effects part
// of the program (src32/wnx/effects/): the SoundFont banks, the plug-in
// menu and the instrument definitions editor. The effects code defines
// these entries; the shell reaches them through this header alone.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Whether a part could be set up: a missing SoundFont manager library or a
// frame menu without an Edit > Audio pop-up leaves the program without
// that part, and start-up goes on.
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
// The instrument definitions editor, opened on an instrument (or none) by
// the instrument assignment dialog; nonzero when definitions were changed
// and saved. Start-up puts the editor in place; until then (in a process
// that never starts the program, such as a test of the assignment dialog
// alone) it opens nothing and answers 0. Tests put an editor of their own
// in its place; null puts the empty one back.
int DoInstrumentTreeDialog(HWND parent, CInstrument* instrument);
typedef int (*InstrumentTreeDialogProc)(HWND parent, CInstrument* instrument);
InstrumentTreeDialogProc SetInstrumentTreeDialog(InstrumentTreeDialogProc editor);
// The editor itself (src32/wnx/effects/instruments/), which start-up puts
// in place.
int RunInstrumentTreeDialog(HWND parent, CInstrument* instrument);
