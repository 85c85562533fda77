#include "src32/wnx/shell/program/EffectsServices.h"

// The instrument editor's entry; the SoundFont and plug-in entries are
// defined with their parts, in src32/wnx/effects/soundfont/ and
// src32/wnx/effects/plugins/.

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
