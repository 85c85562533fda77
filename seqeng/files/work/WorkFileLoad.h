// Loading: the probes that tell a work file, a Standard MIDI File and a RIFF
// RMID file apart, and the work file's record loop.
#pragma once

#include "seqeng/model/song/Seq.h"

class CFile;
struct LoadContext;

// Reads the 11-byte header at the file's position: the version word, or 0
// when the data is no work file (also when the magic is cut short). A short
// read after the magic gives ReadError.
int ReadWorkFileHeader(CFile& file, CSeq::FileResult& result);
// Whether the data at the file's position is a Standard MIDI File, and its
// format; the file returns to where it was.
bool IsMidiFile(CFile& file, CSeq::FileResult& result, int* format);
// Whether it is a RIFF RMID file; the file returns to where it was.
bool IsRiffMidiFile(CFile& file, CSeq::FileResult& result);
// Reads the header and every record up to the end record or the first
// failure into the song.
void ReadWorkFileRecords(CFile& file, CSeq* song, LoadContext& context, CSeq::FileResult& result);
