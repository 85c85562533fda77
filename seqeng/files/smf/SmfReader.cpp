#include "seqeng/files/smf/SmfReader.h"

// Not read yet: every MIDI file is refused.
void ReadSmf(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    result = CSeq::BadFormat;
}

void ReadRmid(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    result = CSeq::BadFormat;
}

void LoadSmfOptions()
{
}

int IdentifyResetMessage(CSysxBank* bank, int rename)
{
    return 0;
}
