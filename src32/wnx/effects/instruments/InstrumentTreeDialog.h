// The instrument definitions editor "INSTRUMENT_TREE": the engine's live
// instruments on the left and its name lists and bank-select methods on
// the right, edited in place; MASTER.INS is written when it closes.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CInstrument;

// Opens the editor over owner with instrument (or null) selected; after it
// closes the definitions are written to MASTER.INS beside the program and
// the views are told. Always 1.
int RunInstrumentTreeDialog(HWND owner, CInstrument* instrument);
// The same, writing to path (tests).
int RunInstrumentTreeDialogWriting(HWND owner, CInstrument* instrument, const char* path);

INT_PTR CALLBACK InstrumentTreeDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void BuildInstrumentTrees();
void SelectInstrumentNode(CInstrument* instrument);
