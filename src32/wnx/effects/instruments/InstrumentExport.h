// Bringing instruments in from another instrument definition file (".ins")
// and writing one instrument out to a file of its own, and writing the
// whole set back to MASTER.INS. Failures are reported to the user.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CInstrument;
class CSeqStringSet;

// The folder both file dialogs open in: the last one used in this run.
const char* GetLastInstrumentFolder();

// The "&Import..." button: a file chosen, then a subset of its instruments;
// 1 when instruments were imported.
int ImportInstrumentFile(HWND owner);
// The import from a chosen file, without the Open dialog; 1 when
// instruments were imported.
int ImportInstrumentsFrom(HWND owner, const char* path);
// "INSTRUMENTSELECT": on OK the set holds exactly the chosen titles.
INT_PTR InstrumentSelectDialog(HWND owner, const char* path, CSeqStringSet* titles);

// An instrument's "Export..." item.
void ExportInstrumentDefinition(CInstrument* instrument);
// The export into a chosen file; false (reported) when it failed.
bool ExportInstrumentTo(CInstrument* instrument, const char* path);

// Writes every definition to path through a file beside it that replaces
// the old file only once it is complete; a failed write is reported and
// leaves the old file as it was.
bool WriteInstrumentFileSafely(const char* path);

// Tests answer the file dialogs: the path chosen, or null for Cancel.
typedef const char* (*InstrumentFileChooser)(bool save);
InstrumentFileChooser SetInstrumentFileChooser(InstrumentFileChooser chooser);
