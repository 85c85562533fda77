#include "src32/wnx/shell/file/FileResult.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"

void ReportFileResult(int result)
{
    switch (result)
    {
    case CSeq::Ok:
    case CSeq::BadData: // the audio engine reported it already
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
