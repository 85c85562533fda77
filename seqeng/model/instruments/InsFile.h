// Instrument definition files (".ins"): plain text holding name lists of the
// five kinds and instruments that refer to them by title. The host reads its
// own file at start-up before the assignment file, and writes, imports from
// and exports to others; the engine never opens one by itself.
//
// Threads: the host's main thread; no lock is taken.
#pragma once

#include "seqeng/SeqApi.h"

class CSeqStringSet;

// Reads every section into the engine's name-list sets and instrument set:
// lists are refilled by title, instruments replaced by name. 0 only when the
// file cannot be opened; unknown sections and lines are skipped.
SEQENG_API int SeqReadInstrumentFile(const char* path);
// Writes every list and instrument that is not dynamic; 0 (and no file left)
// when the file cannot be created or written.
SEQENG_API int SeqWriteInstrumentFile(const char* path);
// Appends the name of every instrument of the file to titles.
SEQENG_API int SeqReadInstrumentTitles(const char* path, CSeqStringSet* titles);
// Reads the instruments named in titles and the lists they use; the
// defaults stay as they are.
SEQENG_API int SeqImportInstruments(const char* path, const CSeqStringSet& titles);
// Writes one instrument with the lists it uses; 0 when no instrument has
// exactly that name or the file cannot be created or written.
SEQENG_API int SeqExportInstrument(const char* path, const char* name);
