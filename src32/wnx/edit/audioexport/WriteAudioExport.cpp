#include "src32/wnx/edit/audioexport/AudioExport.h"

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tracks/AudTrack.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/audioexport/StreamAudioExport.h"
#include "src32/wnx/shell/errors/ErrorBox.h"

void ReportAudioExportFailure(UINT message)
{
    UINT code = 0;
    long hr = 0;
    const AudStatus status = AudGetLastError(&code, &hr);
    if (status != AudStatusOk && status != AudStatusAborted)
        ErrorBoxId(message);
}

int WriteAudioExport(const char* path, AudioExportKind kind, CAudTrackDict* tracks, long from, long thru)
{
    if (kind == AudioExportWave)
    {
        if (CAudTrack::ExportRiffWave(path, tracks, from, thru))
            return 1;
        ReportAudioExportFailure(IDS_AUDIO_EXPORT_FAILED);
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
