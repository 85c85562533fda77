#include "src32/wnx/shell/program/PendingSubsystems.h"

// Not yet part of the program: "not available" everywhere, with nothing
// done. (The plug-in menu's entries live with the plug-in list, in
// src32/wnx/effects/plugins/.)

SubsystemResult LoadSoundFontSupport() { return SubsystemNotAvailable; }
void UnloadSoundFontSupport() {}
SubsystemResult ReloadSongSoundFonts() { return SubsystemNotAvailable; }

namespace {

int NoInstrumentTreeDialog(HWND, CInstrument*) { return 0; }
InstrumentTreeDialogProc g_instrumentTreeDialog = NoInstrumentTreeDialog;

} // namespace

int DoInstrumentTreeDialog(HWND parent, CInstrument* instrument)
{
    return g_instrumentTreeDialog(parent, instrument);
}

InstrumentTreeDialogProc SetInstrumentTreeDialog(InstrumentTreeDialogProc editor)
{
    const InstrumentTreeDialogProc previous = g_instrumentTreeDialog;
    g_instrumentTreeDialog = editor ? editor : NoInstrumentTreeDialog;
    return previous;
}
