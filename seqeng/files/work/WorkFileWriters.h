// The two work-file writers that CSeq::Save chooses by the song's file type.
#pragma once

#include "seqeng/model/song/Seq.h"

class CFile;
class CWorkWriter;

// The current version (0x0300).
void WriteWorkFileV3(CFile& file, CSeq* song, CSeq::FileResult& result);
// The older version (0x0200): one clip per track, audio embedded as wave
// files, no notation marks or system-exclusive data events.
void WriteWorkFileV2(CFile& file, CSeq* song, CSeq::FileResult& result);
// The header of either version.
void WriteWorkFileHeader(CWorkWriter& out, int version);
