// A timer manager adapts the transport to one clock source of the song: it
// starts and runs the core's clock for that source, keeps the audio
// engine's transport in step, locates, and keeps the core's two play
// buffers filled. One static object per clock source; the transport holds
// the current one.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"

// The window of one play buffer: two quarter notes from its first tick,
// stretched to the loop end when the loop is in force and the buffer after
// it would pass the loop end.
struct PlayBufferWindow
{
    long first;
    long end;
    int loopEnd;
};
SEQENG_API PlayBufferWindow PlanPlayBufferWindow(long first, int ppq, int loopInForce, long loopEnd);

class SEQENG_API CTimerManager
{
public:
    virtual ~CTimerManager() = default;

    virtual int IsSlave() = 0;
    virtual int CanLoop() = 0;
    virtual int CanCountIn() = 0;
    virtual int CanMetronome() = 0;
    virtual int SendsSppAfterLocate() = 0;
    virtual int IsDone();
    virtual int StartClock() = 0;
    virtual void Detach() {}
    virtual void Seek(long tick);
    virtual void Run(long tick) = 0;
    virtual int PumpData() = 0;
    virtual void Stop() = 0;
    virtual int StartRecord(int playing);
    virtual int StopRecord(int playing);
    virtual void SetTempoRatio(int ratio) { (void)ratio; }

    int IsPrimed() const { return m_bPrimed; }
    int IsAudioTakingPart() const { return m_bAudio; }
    // Recomputes whether audio takes part in the next run.
    void UpdateAudioFlag();

    // The object of a clock source (0 to 3); null for any other.
    static CTimerManager* ForClock(int clock);
    // The play-buffer pair, mapped at the first start that found the core.
    static seqcore::PlayBufferPair* GetPlayBufferPair();
    static seqcore::PlayBuffer* GetPlayBuffer(int which);
    // The buffer the core plays now: 0 for A, 1 for B, -1 for none.
    static int GetBufferPlaying();
    // Forgets the mapping (the core closed).
    static void ForgetPlayBuffers();
    // 1 when the last pump found the buffer being played ending before the
    // play thread's next pass of periodMs would come: the core will then
    // move on and hand that buffer back, and the pump must refill it at
    // once, or a short buffer (dense events, a short loop) runs out.
    static int NeedsPromptPump();
    static void SetPumpPeriod(int periodMs);

protected:
    CTimerManager() : m_bPrimed(0), m_bAudio(0) {}

    // The first step of every StartClock: maps the pair once, clears the
    // audio and primed flags.
    void prepareStart();
    // 1 when the song's loop is in force for this clock source.
    int loopInForce();
    void fillPlayBuffer(seqcore::PlayBuffer& buffer, long first, int restart, int loopRestart);
    int pumpPlayBuffers();
    // Pumps the audio engine first when audio takes part, then the buffers.
    int pumpWithAudio();
    void commonStop();
    // The core's clock stops, then the common stop.
    void stopClock();
    void setAudioFlag(int on);
    int startClockWith(unsigned long source);

    int m_bPrimed;
    int m_bAudio;
};
