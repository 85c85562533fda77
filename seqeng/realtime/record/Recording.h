// CRecording: turns the time-stamped MIDI input into events of the song
// while the transport plays and records. Each pass keeps its material in
// takes: streams of the record track that play while recording goes on and
// join the track only when the transport stops. Loop recording makes one
// take per pass of the loop. The take list holds the finished takes, then
// the current take, then a spare that becomes current at the next loop
// point.
//
// Threads: the messages arrive on the engine's input thread; the passes,
// spare takes, track changes and take cancels come from the host's thread.
// One lock serialises the take list, the pending-note table and the
// translator between them. Appending to a take while the play thread cooks
// it is safe through the stream's own read lock.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/model/streams/StreamContainers.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSeq;
class CStream;

class SEQENG_API CRecording
{
public:
    // Transport start (every start, so recording can be switched on while
    // playing): two takes of the record track, made if it is missing, join
    // the playing list at Now. FALSE (nothing left behind) when the track
    // or a take cannot be made. Nothing while a pauser holds the transport.
    static BOOL BeginRecordPass(CSeq* song);
    // Transport stop, after the playing list was emptied: the current take
    // ends at endTime (dropped with discard, or when empty), the spare is
    // dropped, the takes kept join their tracks and become the streams last
    // recorded. Nothing while a pauser holds the transport.
    static void EndRecordPass(CSeq* song, long endTime, int discard);
    // Loop point, record stop or track change: a current take with events
    // ends at time and the next take becomes current.
    static void CloseCurrentTake(long time);
    // Keeps a spare take after the current one; FALSE when it was needed
    // and could not be made (the transport then stops).
    static BOOL EnsureSpareTake(CSeq* song);
    static void ChangeRecordTrack(CSeq* song, int trackNumber);
    static int GetRecordTrack();

    // Input thread: one short message (status in the low byte) at time
    // (ticks), and one whole system-exclusive message.
    static void RecordShortMessage(long time, DWORD message);
    static void AppendRecordedSysx(long time, const BYTE* data, int length);

    // FALSE without takes; otherwise the current take through take.
    static BOOL GetCurrentTake(CStream** take);
    static CStreamPtrList& GetLastRecordedStreams();
    // A finished take precedes the current one.
    static BOOL CanCancelLoopRecordTake();
    static void CancelLoopRecordTake();
};
