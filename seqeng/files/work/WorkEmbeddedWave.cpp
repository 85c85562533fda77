/*
 * Carries audio clips into and out of an event record as whole wave images, with the audio engine
 * working on files by path. Reading points the engine at the image inside the song file itself,
 * wraps the clips it fills in events, then moves the reader past the image by the stored length.
 * Writing has the engine export to a temporary file, copies that in behind an event head and
 * patches the length in last. Failures end up in the reader's or writer's result.
 */
#include "seqeng/files/work/WorkEmbeddedWave.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/files/work/WorkAudioStatus.h"
#include "seqeng/files/work/WorkEventEncoding.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "util/files/BufDiskFile.h"
#include "util/memory/UtilHeap.h"

namespace
{
const char TempPrefix[] = "WAV";
enum
{
    ReadBufferSize = 8192,
    CopyPieceSize = 4096
};

// A new empty file of a unique name in the temporary folder; false when
// none can be made.
bool MakeTempWaveFile(char (&path)[MAX_PATH])
{
    char folder[MAX_PATH];
    // A folder path too long for the buffer comes back as the size needed, hence the upper bound.
    // GetTempFileNameA with 0 creates the file, so the caller has to delete it.
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    return length > 0 && length < MAX_PATH && GetTempFileNameA(folder, TempPrefix, 0, path) != 0;
}

// Copies the whole file at path to out; the number of bytes copied.
long CopyFileInto(CWorkWriter& out, const char* path)
{
    CBufDiskFile file(ReadBufferSize);
    if (!file.Open(path, CFile::OpenRead))
    {
        out.Fail(CSeq::WriteError);
        return 0;
    }
    const long size = file.Seek(0, CFile::FromEnd);
    if (size < 0 || file.Seek(0, CFile::FromStart) != 0)
        out.Fail(CSeq::WriteError);
    // An empty file gives a piece size of 0, so nothing is allocated or copied.
    long pieceSize = size < static_cast<long>(CopyPieceSize) ? size : static_cast<long>(CopyPieceSize);
    void* piece = nullptr;
    // When memory is short the piece is halved, 4096, 2048 and so on down to 1, before giving up.
    while (out.IsOk() && pieceSize > 0 && !(piece = UtilAlloc(static_cast<size_t>(pieceSize))))
        pieceSize /= 2;
    if (out.IsOk() && size > 0 && !piece)
        out.Fail(CSeq::OutOfMemory);
    long copied = 0;
    while (out.IsOk() && copied < size)
    {
        // The last piece is the remainder: 10000 bytes go as 4096, 4096 and 1808.
        const long want = size - copied < pieceSize ? size - copied : pieceSize;
        if (file.Read(piece, want) != want)
        {
            out.Fail(CSeq::WriteError);
            break;
        }
        out.Write(piece, want);
        copied += want;
    }
    UtilFree(piece);
    file.Close();
    return copied;
}
}

void ReadEmbeddedWave(CWorkLoad& load, CStream* stream, long time)
{
    CWorkReader& in = load.m_in;
    CAudEvent* clips[2] = {CAudEvent::Create(), CAudEvent::Create()};
    const uint32_t length = in.U32();
    if (!clips[0] || !clips[1])
        in.Fail(CSeq::OutOfMemory);
    else if (in.IsOk() && !in.CanHold(length, 1))
        in.Fail(CSeq::ReadError);
    const long end = in.GetPosition() + static_cast<long>(length);
    // The second clip takes the other channel of a stereo image and otherwise stays without
    // duration, which the loop below tests.
    if (in.IsOk() &&
        !clips[0]->ImportRiffWave(load.m_context.m_pszPath, clips[1], in.GetPosition(), 0))
        in.Fail(CSeq::ReadError);
    for (CAudEvent*& clip : clips)
    {
        if (in.IsOk() && clip && clip->GetDuration() > 0)
        {
            // The event takes the clip and the stream a copy of the event.
            CEvent wave(clip);
            // The event owns the clip now; clearing the array entry through the reference keeps
            // Destroy below from freeing it.
            clip = nullptr;
            wave.SetTime(time);
            if (!stream->InsertAt(stream->GetLength(), wave))
                in.Fail(CSeq::OutOfMemory);
        }
        CAudEvent::Destroy(clip);
    }
    // The engine read through the path, so the reader still stands at the start of the image.
    if (in.IsOk())
        in.Skip(end - in.GetPosition());
    FailOnAudioStatus(load);
    if (load.m_pSong->GetClockSource() == CSeq::ClockInternal)
        load.m_pSong->SetClockSource(CSeq::ClockAudio);
}

int WriteEmbeddedWave(CWorkWriter& out, const CEvent& event, long time)
{
    const CAudEvent* clip = event.GetAudEvent();
    char path[MAX_PATH];
    // The temporary file is made last, so this early return leaves none behind.
    if (!clip || !out.IsOk() || !MakeTempWaveFile(path))
    {
        out.Fail(CSeq::WriteError);
        return 0;
    }
    // A clip that cannot be exported would be lost without a word: the save
    // fails instead.
    const int exported = clip->ExportRiffWave(path);
    // Without a load context, a missing wave file or a differing sample rate counts as a failure
    // here.
    MapAudioStatus(out.Result(), nullptr);
    if (!exported)
        out.Fail(CSeq::WriteError);
    int written = 0;
    if (out.IsOk())
    {
        uint8_t head[WorkEventHeadSize];
        PutEventHead(head, time, CEvent::Wave);
        out.Write(head, WorkEventHeadSize);
        const long lengthAt = out.GetPosition();
        // Holds the place of the length, which is known once the copy is done: 70000 is patched in
        // as the bytes 70 11 01 00 (hex).
        out.U32(0);
        const long copied = CopyFileInto(out, path);
        uint8_t length[4] = {static_cast<uint8_t>(copied), static_cast<uint8_t>(copied >> 8),
                             static_cast<uint8_t>(copied >> 16), static_cast<uint8_t>(copied >> 24)};
        out.Overwrite(lengthAt, length, 4);
        written = 1;
    }
    DeleteFileA(path);
    return written;
}
