// CTransport: the engine's one transport. It holds the song being played
// and the song to play next, starts and stops playback and recording
// through the current timer manager and the sequencer core, plays the
// count-in, sends the song position pointer, and offers the host an idle
// poll that ends playback at the song's end. The host calls it from its
// main thread; the play and input threads reach it through the pump and
// the record intake.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSeq;
class CStream;
class CTrack;
class CPlayingList;
class CTimerManager;
class CEngineThread;
struct MmcPunchRange;
class CStreamPtrList;

// Implemented by the host to follow a start; each call returns non-zero to
// cancel it.
class SEQENG_API ISeqStartPlayAdvise
{
public:
    ISeqStartPlayAdvise() {}
    ISeqStartPlayAdvise(const ISeqStartPlayAdvise&) {}
    ISeqStartPlayAdvise& operator=(const ISeqStartPlayAdvise&) { return *this; }
    virtual ~ISeqStartPlayAdvise() {}
    virtual int OnCountIn(int beatsLeft) = 0;
    virtual int OnWaitMidiSync() = 0;
    virtual int OnWaitSmpte(int smpteFormat) = 0;
    virtual int OnSmpteTime(int hours, int minutes, int seconds, int frames) = 0;
    virtual int OnWaitSync() = 0;
};

class SEQENG_API CTransport
{
public:
    enum IdleResult
    {
        IdleNothing = 0,
        IdleStopped = 1,
        IdleStoppedAndNextStarted = 2
    };

    static CSeq* m_pseqPlay;
    static CSeq* m_pseqNext;
    static BOOL m_bPlay;
    static BOOL m_bRec;
    static BOOL m_bRecordTimeFilter;
    static long m_tRecordTimeFilterFrom;
    static long m_tRecordTimeFilterThru;
    static int m_ixTempoMap;
    static int m_ixMeterMap;
    static BOOL m_bGotDataEnd;

    // Song and state.
    static CSeq* GetPlaySeq() { return m_pseqPlay; }
    static CSeq* GetNextSeq() { return m_pseqNext; }
    static BOOL IsPlaying() { return m_bPlay; }
    static BOOL IsRecording() { return m_bRec; }
    static BOOL SetPlaySeq(CSeq* song);
    static void SetNextSeq(CSeq* song) { m_pseqNext = song; }
    static BOOL SwitchToNextSeq();
    static IdleResult Idle();
    static long GetPosition();
    static void OnSetTempoRatio(CSeq* song, int ratio);
    static void OnTrackPropsChanged(const CTrack& track);
    // The machine-control set-up of a song (reset once, assign): when it
    // becomes the play song and when the play song's output changes.
    static void SendMachineControlSetUp(const CSeq* song);
    // Engine open and close: the threads and the record ring.
    static BOOL OnSeqOpen(SeqCoreObject* core);
    static void OnSeqClose();

    // Playback.
    static BOOL Start(ISeqStartPlayAdvise* advise, long* startTick);
    static BOOL Stop(int abort);

    // Recording.
    static BOOL StartRecord();
    static BOOL StopRecord();
    static void EnableRecordTimeFilter(long from, long thru);
    static void DisableRecordTimeFilter() { m_bRecordTimeFilter = FALSE; }
    static BOOL GetRecordTimeFilter(long* from, long* thru);
    // The record time filter as the machine's punch range.
    static MmcPunchRange GetMmcPunchRange();
    // While playing, the current take ends at Now first.
    static void SetRecordTrack(int trackNumber);
    static BOOL GetCurrentRecordStream(CStream** stream);
    static CStreamPtrList& GetStreamsLastRecorded();
    static BOOL CanCancelLoopRecordTake();
    static void CancelLoopRecordTake();

    // Step recording into a stream while stopped; the window is told after
    // each chord.
    static BOOL StartStepRecording(CStream* stream, HWND window);
    static BOOL IsStepRecording();
    static BOOL StopStepRecording();
    static void SetStepRecordProps(long time, unsigned short duration, int velocity, long step);

    // Core pass-throughs.
    static BOOL EnableMidiMacro(HWND window, int value);
    static BOOL DisableMidiMacro();
    static BOOL GetLastMidiKeyPressed(int* key);
    static void TranslateFrameToTime(long* frame, long* tick);
    static void OnDataEnd() { m_bGotDataEnd = TRUE; }

    // Cooking and record intake (play and input threads).
    static int CookPlayBuffer(seqcore::PlayBuffer* buffer);
    static void OnData(seqcore::RecordRing* ring);
    static void AddStreamToPlayingList(CStream* stream, long time, int sorted);
    static void RemoveStreamFromPlayingList(CStream* stream);
    static void SortPlayingList();
    static void SeekPlayList(long time);
    static void LowerMinPlayTimePlus(long offset);

    // What the engine's parts share.
    static SeqCoreObject* GetCore();
    static CPlayingList& GetPlayingList();
    static CTimerManager* GetTimerManager();
    static CEngineThread& GetPlayThread();
    static CEngineThread& GetInputThread();
    // Raised and lowered by pausers; while above 0 a stop and start leave
    // the current takes open.
    static int GetPauseCount();
    static void RaisePauseCount();
    static void LowerPauseCount();

    // The three bytes of a song position pointer at now: F2, the position
    // in sixteenth notes, bits 0-6 then 7-13 (the message packed lowest
    // byte first). With roundDown, *now moves back to that sixteenth.
    static DWORD SongPositionMessage(long* now, int ppq, int roundDown);

private:
    static BOOL doSwitchToNextSeq();
    // Plays on from the position an external master jumped to.
    static void followMasterJump(CSeq* song);
    static int metroCnt(long t);
    static BOOL metroShouldBeOn();
    static long sendSPP(int roundDown, DWORD* readyTime);
    static void zeroControllers();
    static void startMetronome();
    static int playPass();
    static int inputPass();
    // The take boundary at Now with a spare take on either side; FALSE when
    // a spare could not be made.
    static BOOL closeTakeAtNow();
    // Recording's side of engine open: the system-exclusive recorder
    // records into the current take.
    static void connectRecording();
};
