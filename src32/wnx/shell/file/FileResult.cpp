#include "src32/wnx/shell/file/FileResult.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"

namespace {

// The message of result; 0 for success.
UINT FileResultMessage(int result, FileAccess access)
{
    switch (result)
    {
    case CSeq::Ok:
    case FileSaveDeclined:
        return 0;
    case CSeq::BadData:
        // A record holding a value no song has, or the audio engine failing
        // on the song's audio, which shows nothing of its own while a song
        // is read or written: the file cannot be read, or was not written.
        return access == FileWrite ? IDS_CANNOT_WRITE_FILE : IDS_CANNOT_READ_FILE;
    case CSeq::BadFormat:
        return IDS_NOT_A_SONG_FILE;
    case CSeq::CannotOpen:
        return IDS_CANNOT_OPEN_FILE;
    case CSeq::ReadError:
        return IDS_CANNOT_READ_FILE;
    case CSeq::WriteError:
        return IDS_CANNOT_WRITE_FILE;
    case FileHeldOpen:
        return IDS_FILE_IN_USE;
    default:
        return IDS_FILE_OUT_OF_MEMORY;
    }
}

} // namespace

void ReportFileResult(int result, FileAccess access)
{
    if (const UINT message = FileResultMessage(result, access))
        ErrorBoxId(message);
}

void ReportFileNotSaved(int result, const char* path, CReplacingSave::OldFile oldFile)
{
    if (const UINT message = FileResultMessage(result, FileWrite))
        ReportNotSaved(message, path, oldFile);
}
