#include "seqeng/files/smf/SmfWriter.h"

// Not written yet: saving as a MIDI file is refused.
void WriteSmf0(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    result = CSeq::BadFormat;
}

void WriteSmf1(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    result = CSeq::BadFormat;
}

void WriteRmid(CFile& file, CSeq* song, int format, CSeq::FileResult& result)
{
    result = CSeq::BadFormat;
}
