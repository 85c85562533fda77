#include "src32/wnx/shell/file/FileResult.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"

void ReportFileResult(int result, FileAccess access)
{
    switch (result)
    {
    case CSeq::Ok:
        return;
    case CSeq::BadData:
        // A record holding a value no song has, or the audio engine failing
        // on the song's audio, which shows nothing of its own while a song
        // is read or written: the file cannot be read, or was not written.
        ErrorBoxId(access == FileWrite ? IDS_CANNOT_WRITE_FILE : IDS_CANNOT_READ_FILE);
        return;
    case CSeq::BadFormat:
        ErrorBoxId(IDS_NOT_A_SONG_FILE);
        return;
    case CSeq::CannotOpen:
        ErrorBoxId(IDS_CANNOT_OPEN_FILE);
        return;
    case CSeq::ReadError:
        ErrorBoxId(IDS_CANNOT_READ_FILE);
        return;
    case CSeq::WriteError:
        ErrorBoxId(IDS_CANNOT_WRITE_FILE);
        return;
    default:
        ErrorBoxId(IDS_FILE_OUT_OF_MEMORY);
        return;
    }
}
