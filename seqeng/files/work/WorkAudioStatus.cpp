/*
 * Turns the audio library's last error into the result of a file operation. A caller discards the
 * old status, makes its audio calls, then maps what they left into its own result or, through
 * FailOnAudioStatus, into the load's reader.
 */
#include "seqeng/files/work/WorkAudioStatus.h"

#include "audio/engine/entry/AudLib.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"

void ClearAudioStatus()
{
    AudGetLastError(nullptr, nullptr);
}

void MapAudioStatus(CSeq::FileResult& result, LoadContext* context)
{
    CSeq::FileResult mapped = CSeq::Ok;
    switch (static_cast<int>(AudGetLastError(nullptr, nullptr)))
    {
    case AudStatusAborted:
    case 15:
        mapped = CSeq::ReadError;
        break;
    case AudStatusFailed:
    case 8:
    case AudStatusNoDriver:
    case AudStatusNoInterface:
    case AudStatusOpenFailed:
    case AudStatusInvalidArg:
    case AudStatusEngineError:
    case AudStatusExtError:
        mapped = CSeq::BadData;
        break;
    case AudStatusOutOfMemory:
        mapped = CSeq::OutOfMemory;
        break;
    // This status and a bad format leave the result as it was: they set a flag, or nothing when
    // context is null.
    case AudStatusFileRefFailed:
        if (context)
            context->m_bAudioMissing = 1;
        break;
    case AudStatusBadFormat:
        if (context)
            context->m_bRateMismatch = 1;
        break;
    default:
        break;
    }
    // A failure already in result wins over the audio one.
    if (mapped != CSeq::Ok && result == CSeq::Ok)
        result = mapped;
}

void FailOnAudioStatus(CWorkLoad& load)
{
    CSeq::FileResult audio = CSeq::Ok;
    MapAudioStatus(audio, &load.m_context);
    // The context's flags are set by now, even if the reader had failed earlier.
    if (audio == CSeq::Ok || !load.m_in.IsOk())
        return;
    load.m_in.Fail(audio);
}
