// A song written as a Standard MIDI File of format 0 or 1, or as a RIFF RMID
// file holding one. CSeq::Save calls these by the song's file type; the
// result starts as Ok and ends as Ok, OutOfMemory or WriteError.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/model/song/Seq.h"

class CFile;

SEQENG_API void WriteSmf0(CFile& file, CSeq* song, CSeq::FileResult& result);
SEQENG_API void WriteSmf1(CFile& file, CSeq* song, CSeq::FileResult& result);
// format 0 or 1.
SEQENG_API void WriteRmid(CFile& file, CSeq* song, int format, CSeq::FileResult& result);
