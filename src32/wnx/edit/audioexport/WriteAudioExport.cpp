#include "src32/wnx/edit/audioexport/AudioExport.h"

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tracks/AudTrack.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/audioexport/StreamAudioExport.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "util/files/ReplacingSave.h"

namespace {

// Whether the engine's last error is one to tell the user of: a failure,
// not a run the user stopped. Reading it clears it.
bool audioExportFailedWithError()
{
    UINT code = 0;
    long hr = 0;
    const AudStatus status = AudGetLastError(&code, &hr);
    return status != AudStatusOk && status != AudStatusAborted;
}

} // namespace

void ReportAudioExportFailure(UINT message)
{
    if (audioExportFailedWithError())
        ErrorBoxId(message);
}

int WriteAudioExport(const char* path, AudioExportKind kind, CAudTrackDict* tracks, long from, long thru)
{
    if (kind == AudioExportWave)
    {
        // The wave file replaces an older one only once written whole.
        CReplacingSave save(path, AskWriteInPlace);
        if (save.WritesNowhere())
            return 1; // the user kept the old file: nothing to say
        if (!CAudTrack::ExportRiffWave(save.WritePath(), tracks, from, thru))
        {
            const CReplacingSave::OldFile left = save.FailureLeaves();
            save.Abandon();
            if (audioExportFailedWithError())
                ReportNotSaved(IDS_AUDIO_EXPORT_FAILED, path, left);
            return 0;
        }
        const CReplacingSave::CommitResult committed = save.Commit();
        if (committed == CReplacingSave::Committed)
            return 1;
        ReportNotSaved(CommitFailureReason(committed), path, save.FailureLeaves());
        return 0;
    }
    CStreamAudioExport stream(path);
    switch (stream.Begin())
    {
    case CStreamAudioExport::Cancelled:
        return 1; // nothing written, nothing to say
    case CStreamAudioExport::Failed:
        return 0;
    default:
        break;
    }
    return stream.Render(tracks, from, thru) == CStreamAudioExport::Encoded ? 1 : 0;
}
