// Standard MIDI Files (formats 0, 1 and 2) and RIFF RMID files read into a
// song. CSeq::Load detects the format and hands the file, positioned at the
// start of the MIDI data, and a freshly created, empty song to these.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/model/song/Seq.h"

class CFile;
class CSysxBank;

// Reads a Standard MIDI File; sets the song's file type (MidiFile0 for
// format 0, MidiFile1 for formats 1 and 2) and the result.
SEQENG_API void ReadSmf(CFile& file, CSeq* song, CSeq::FileResult& result);
// Reads a RIFF RMID file around one; the file type becomes RiffMidi0 or
// RiffMidi1.
SEQENG_API void ReadRmid(CFile& file, CSeq* song, CSeq::FileResult& result);
// The Standard MIDI File options of "VLWSEQ.INI", loaded once per process.
SEQENG_API void LoadSmfOptions();
// 1 when the bank holds exactly one of the four reset messages; with rename
// the bank is given that message's name.
SEQENG_API int IdentifyResetMessage(CSysxBank* bank, int rename);
