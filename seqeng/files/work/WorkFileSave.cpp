// CSeq::Save: the writer of the song's file type.
#include "seqeng/files/smf/SmfWriter.h"
#include "seqeng/files/work/WorkAudioStatus.h"
#include "seqeng/files/work/WorkFileWriters.h"

// Writes the song in the format its file type selects, which Load sets when it recognises a file,
// after clearing the audio status; the chosen writer reports through the result, and a type
// without a writer gives BadFormat with nothing written.
CSeq::FileResult CSeq::Save(CFile& file)
{
    ClearAudioStatus();
    FileResult result = Ok;
    switch (GetFileType())
    {
    case WorkFile:
        WriteWorkFileV3(file, this, result);
        break;
    case WorkFileV2:
        WriteWorkFileV2(file, this, result);
        break;
    case MidiFile0:
        WriteSmf0(file, this, result);
        break;
    case MidiFile1:
        WriteSmf1(file, this, result);
        break;
    case RiffMidi0:
        WriteRmid(file, this, 0, result);
        break;
    case RiffMidi1:
        WriteRmid(file, this, 1, result);
        break;
    default:
        result = BadFormat;
        break;
    }
    return result;
}
