#include "src32/wnx/shell/program/PendingSubsystems.h"

// Not yet part of the program: "not available" everywhere, with nothing
// done. (The plug-in menu's entries live with the plug-in list, in
// src32/wnx/effects/plugins/, the SoundFont entries with the SoundFont
// banks, in src32/wnx/effects/soundfont/.)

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
