/*
 * Rewrites the current song's audio through the compactor, which is reached only by static calls,
 * so its run must keep to an order: CreateFileA, one Write per clip, then Close. Abort takes the
 * place of Close when the user cancels or a write fails. CompactAudioData asks, drops what could
 * still refer to the old state, and opens the run; WriteCompactedAudio feeds it track by track and
 * ends it.
 */
#include "src32/wnx/edit/audio/CmdCompactAudio.h"

#include "audio/engine/compactor/AudDataCompactor.h"
#include "audio/engine/entry/AudLib.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/edit/audio/AudioDiskIds.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/PctDone.h"
#include "src32/wnx/shell/views/WavePictureHooks.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/views/audio/AudioViewEntries.h"

namespace {

// The audio engine's code of a write that failed for want of disk space.
const UINT kCompactAudioEngineWriteError = 0x106;

// Every clip of every stream of track, in order, to the compactor.
bool writeTrackClips(CTrack* track)
{
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        for (int e = 0; e < stream->GetLength(); ++e)
        {
            const CEvent& event = stream->GetRefAt(e, nullptr);
            // Events that are not waves hold no clip and are passed over; they do not count as a
            // failure.
            const CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
            if (clip && !CAudDataCompactor::Write(clip))
                return false;
        }
    }
    return true;
}

// The engine's reason after a failed compaction: a full disk, or memory.
void reportCompactFailure()
{
    // Only the engine error status together with the write code gives the disk message; every
    // other failure is told as a lack of memory.
    UINT code = 0;
    const AudStatus status = AudGetLastError(&code, nullptr);
    ErrorBoxId(status == AudStatusEngineError && code == kCompactAudioEngineWriteError ? IDS_AUDCMD_DISK_FULL
                                                                           : IDS_AUDCMD_OUT_OF_MEMORY);
}

} // namespace

int WriteCompactedAudio(CSeq* song, int* cancelled)
{
    // Cleared before any work, so that the caller can read it after every return.
    if (cancelled)
        *cancelled = 0;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    const long count = tracks->GetCount();
    const std::string text = LoadProgramString(IDS_COMPACT_SCANNING_TRACKS);
    UpdatePctDone(FrameWindow, 0, count, text.c_str(), 1);
    for (long t = 0; t < count; ++t)
    {
        // Zero from the progress box means cancel. The result is still 1, so only *cancelled tells
        // a dropped run from a finished one.
        if (!UpdatePctDone(FrameWindow, t, count, text.c_str(), 1))
        {
            CAudDataCompactor::Abort();
            if (cancelled)
                *cancelled = 1;
            return 1;
        }
        if (!writeTrackClips(tracks->GetAt(static_cast<int>(t))))
        {
            CAudDataCompactor::Abort();
            // The progress display is ended before the message box comes up.
            UpdatePctDone(FrameWindow, 0, 0, nullptr, 0);
            reportCompactFailure();
            return 0;
        }
    }
    UpdatePctDone(FrameWindow, 0, 0, nullptr, 0);
    if (!CAudDataCompactor::Close())
    {
        reportCompactFailure();
        return 0;
    }
    // The audio views' cached pictures show the audio as it was.
    ClearAudioViewPictureCaches();
    return 1;
}

int CompactAudioData()
{
    CSeq* song = CurrentSeq;
    if (!song)
        return 0;
    const std::string warning = LoadProgramString(IDS_AUDIO_NO_UNDO_WARNING);
    if (AskOkCancel(FrameWindow, warning.c_str(), MB_ICONEXCLAMATION, -1) != IDOK)
        return 1;
    CWaitCursor wait;
    // These two are cleared only after the OK, so declining leaves both as they were.
    ClearUndoHistory();
    ClearClipboardSong();
    // The song's clips change their files: it must be saved again.
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
    if (!CAudDataCompactor::CreateFileA(0))
        return AudioErrorReport();
    // No cancel flag is passed, so here a cancel and a finished run both return 1.
    const int written = WriteCompactedAudio(song, nullptr);
    // Done whatever the result was, after a cancel or a failure too.
    ForgetViewWavePictures();
    return written;
}
