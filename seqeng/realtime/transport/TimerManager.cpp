/*
 * Feeds the sequencer core from two play buffers that are filled in turn, and starts, seeks and
 * stops the audio engine alongside. prepareStart maps the buffers, Seek fills the first and hands
 * it over, and each pump then refills at most one, going on from where the other ended. The core's
 * thread shares the pair: its playing word is 0 for none, 1 for the first buffer and 2 for the
 * second, and a buffer's ready flag is set only after its contents.
 */
#include "seqeng/realtime/transport/TimerManager.h"

#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudChannels.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/send/TimedSysxSender.h"
#include "seqeng/realtime/transport/Transport.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace
{
// Stays null until both buffers are mapped, then is kept from one start to the next until
// ForgetPlayBuffers.
seqcore::PlayBufferPair* s_pPair = nullptr;
// Pumping is guarded against re-entry on one thread.
LONG s_nPumpNesting = 0;
// Each pump that gets past its early returns clears this, and raises it again at its end if
// another pump is wanted soon.
volatile LONG s_bPromptPump = 0;
int s_nPumpPeriodMs = 100;

// Whether the buffer being played ends within the pump period (twice it,
// as tempo changes inside the window may speed the song up), by the tempo
// in force at the core's position and the tempo ratio.
bool EndsWithinPeriod(const CSeq& song, const seqcore::PlayBuffer& buffer, long position, int periodMs)
{
    const CTempoMap* tempos = song.GetTempoMap();
    const double bpm = tempos->GetAt(tempos->IndexForTime(position)).GetBPM() / 100.0;
    int ratio = tempos->GetTempoRatioValueInEffect();
    // 64 is the ratio that leaves the tempo unchanged, so it stands in when no usable ratio is
    // set.
    if (ratio <= 0)
        ratio = 64;
    // At 120 BPM and 480 ticks per quarter this is 0.96 ticks per millisecond; with a period of
    // 100 ms, a buffer with 193 ticks or fewer left counts as ending soon.
    const double ticksPerMs = bpm * song.GetPPQ() / 60000.0 * ratio / 64.0;
    return buffer.endTick - position <= 2.0 * periodMs * ticksPerMs + 1.0;
}
}

int CTimerManager::NeedsPromptPump()
{
    return s_bPromptPump != 0;
}

void CTimerManager::SetPumpPeriod(int periodMs)
{
    s_nPumpPeriodMs = periodMs > 0 ? periodMs : 1;
}

PlayBufferWindow PlanPlayBufferWindow(long first, int ppq, int loopInForce, long loopEnd)
{
    PlayBufferWindow window = {first, first + 2L * ppq, 0};
    // A loop remainder shorter than a full window is joined to this one. With ppq 480 and first 0,
    // a loop end of 1900 gives one window to 1900, while 1920 gives two, to 960 and to 1920. A
    // first tick past the loop end gives an empty window there, still marked as the loop's end.
    if (loopInForce && window.end + 2L * ppq > loopEnd)
    {
        window.end = loopEnd;
        window.first = first < loopEnd ? first : loopEnd;
        window.loopEnd = 1;
    }
    return window;
}

seqcore::PlayBufferPair* CTimerManager::GetPlayBufferPair()
{
    return s_pPair;
}

seqcore::PlayBuffer* CTimerManager::GetPlayBuffer(int which)
{
    if (!s_pPair)
        return nullptr;
    return reinterpret_cast<seqcore::PlayBuffer*>(which == 0 ? s_pPair->flatA : s_pPair->flatB);
}

int CTimerManager::GetBufferPlaying()
{
    if (!s_pPair)
        return -1;
    // The core's thread moves it on.
    const uint16_t playing = *static_cast<volatile uint16_t*>(&s_pPair->playing);
    return playing == 0 ? -1 : playing == 1 ? 0 : 1;
}

void CTimerManager::ForgetPlayBuffers()
{
    s_pPair = nullptr;
}

int CTimerManager::IsDone()
{
    SeqCoreObject* core = CTransport::GetCore();
    return core && core->IsSyncStopped();
}

int CTimerManager::StartRecord(int playing)
{
    (void)playing;
    return m_bAudio ? CAudTransport::StartRecord() : 1;
}

int CTimerManager::StopRecord(int playing)
{
    (void)playing;
    return m_bAudio ? CAudTransport::StopRecord() : 1;
}

void CTimerManager::setAudioFlag(int on)
{
    m_bAudio = on ? 1 : 0;
    if (SeqCoreObject* core = CTransport::GetCore())
        core->SetTimerParam(static_cast<unsigned long>(m_bAudio));
}

void CTimerManager::prepareStart()
{
    SeqCoreObject* core = CTransport::GetCore();
    if (!s_pPair && core)
    {
        const SeqCoreAddress address = core->GetPlayBuffers();
        seqcore::PlayBufferPair* pair =
            address ? static_cast<seqcore::PlayBufferPair*>(core->MapPointer(address, 20, 1)) : nullptr;
        if (pair)
        {
            // The flat fields receive the mapped addresses that GetPlayBuffer hands out. The pair
            // is adopted only when both are there, so no caller gets half of it.
            pair->flatA = reinterpret_cast<SeqCoreAddress>(core->MapPointer(pair->bufferA, seqcore::kPlayBufferBytes, 1));
            pair->flatB = reinterpret_cast<SeqCoreAddress>(core->MapPointer(pair->bufferB, seqcore::kPlayBufferBytes, 1));
            if (pair->flatA && pair->flatB)
                s_pPair = pair;
        }
    }
    setAudioFlag(0);
    m_bPrimed = 0;
}

int CTimerManager::startClockWith(unsigned long source)
{
    // Runs before the checks, so the audio and primed flags are cleared even when the start then
    // fails.
    prepareStart();
    CSeq* song = CTransport::GetPlaySeq();
    SeqCoreObject* core = CTransport::GetCore();
    if (!song || !core)
        return 0;
    const CTempoMap* tempos = song->GetTempoMap();
    seqcore::SmpteInfo info = {};
    const bool drop = tempos->GetSmpteFormat() == CTempoMap::Smpte30Drop;
    // Integer division drops the hundredths: 2500 gives 25. Drop-frame is passed as 30 with its
    // own flag.
    info.framesPerSecond = drop ? 30 : tempos->GetFPS100() / 100;
    info.dropFrame = drop ? 1 : 0;
    info.frameOffset = static_cast<int32_t>(tempos->GetFrameOffset());
    info.mtcFormatBits = tempos->GetMTCFormatBitmask() & 0xFF;
    return core->StartClock(source, &info) != 0;
}

int CTimerManager::loopInForce()
{
    CSeq* song = CTransport::GetPlaySeq();
    return song && CanLoop() && song->GetShuttleProps()->IsLooping();
}

void CTimerManager::UpdateAudioFlag()
{
    // Starts from the present flag, so this can raise it but never lower it; prepareStart and
    // commonStop clear it.
    int audio = m_bAudio;
    if (!audio)
    {
        if (CAudTrackDict* tracks = CAudTransport::GetTracks())
            for (int i = 0; i < tracks->GetCount() && !audio; ++i)
                if (CAudTrack* track = tracks->GetAt(i))
                    audio = track->GetLength() > 0;
        for (int input = 0; input < CAudChannels::GetInputCount() && !audio; ++input)
            audio = CAudChannels::IsRecordArmed(input);
    }
    setAudioFlag(audio);
}

void CTimerManager::Seek(long tick)
{
    SeqCoreObject* core = CTransport::GetCore();
    CSeq* song = CTransport::GetPlaySeq();
    if (!core || !song)
        return;
    core->SeekClock(tick);
    if (s_pPair)
    {
        // Playing goes to 0 first so that no buffer is marked as current while the first is
        // rewritten. The barrier below keeps the new contents ahead of the 1 that hands it over.
        // The second buffer stays empty until a pump fills it.
        s_pPair->playing = 0;
        GetPlayBuffer(0)->ready = 0;
        GetPlayBuffer(1)->ready = 0;
        s_pPair->failed = 0;
        fillPlayBuffer(*GetPlayBuffer(0), tick, 1, 0);
        MemoryBarrier();
        s_pPair->playing = 1;
    }
    UpdateAudioFlag();
    if (m_bAudio)
    {
        const long rate = CAudTransport::GetSampleRate();
        const CTempoMap* tempos = song->GetTempoMap();
        const CSeqShuttleProps* loop = song->GetShuttleProps();
        if (loopInForce())
        {
            // The stop tick belongs to the loop, so the audio loop ends at the sample of the tick
            // after it: a stop at 1919 is converted from 1920. A loop already enabled is left as
            // it is.
            if (!CAudTransport::IsLoopPlayEnabled())
                CAudTransport::EnableLoopPlay(tempos->Tick2Sample(loop->m_lRewindToTime, rate),
                                              tempos->Tick2Sample(loop->m_lStopAtTime + 1, rate));
        }
        else
        {
            CAudTransport::DisableLoopPlay();
        }
        CAudTransport::SetPosition(tempos->Tick2Sample(tick, rate));
        CAudTransport::PreRoll();
    }
    m_bPrimed = 1;
}

void CTimerManager::fillPlayBuffer(seqcore::PlayBuffer& buffer, long first, int restart, int loopRestart)
{
    CSeq* song = CTransport::GetPlaySeq();
    const CSeqShuttleProps* loop = song->GetShuttleProps();
    const PlayBufferWindow window = PlanPlayBufferWindow(first, song->GetPPQ(), loopInForce(), loop->m_lStopAtTime);
    buffer.firstTick = static_cast<int32_t>(window.first);
    buffer.endTick = static_cast<int32_t>(window.end);
    buffer.loopEnd = static_cast<uint16_t>(window.loopEnd);
    buffer.restart = static_cast<uint16_t>(restart);
    buffer.loopRestart = static_cast<uint16_t>(loopRestart);
    buffer.corePlayed = 0;
    buffer.count = 0;
    TimedSysxSender::BeginFill(&buffer == GetPlayBuffer(0) ? 0 : 1);
    // Cooking may pull the end tick in and clear the loop-end flag, so whoever fills the next
    // buffer must read both from this one and not plan them anew.
    CTransport::CookPlayBuffer(&buffer);
    MemoryBarrier();
    buffer.ready = 1;
}

int CTimerManager::pumpPlayBuffers()
{
    struct Nesting
    {
        // The destructor lowers the count on every return path. A nested call reports success
        // without touching the buffers.
        Nesting() : nested(InterlockedIncrement(&s_nPumpNesting) > 1) {}
        ~Nesting() { InterlockedDecrement(&s_nPumpNesting); }
        bool nested;
    } nesting;
    if (nesting.nested || !CTransport::IsPlaying())
        return 1;
    if (!s_pPair)
        return 0;
    if (s_pPair->failed)
        return 0;
    InterlockedExchange(&s_bPromptPump, 0);
    const uint16_t playing = s_pPair->playing;
    if (playing == 0)
        return 1;
    seqcore::PlayBuffer* current = GetPlayBuffer(playing == 1 ? 0 : 1);
    seqcore::PlayBuffer* other = GetPlayBuffer(playing == 1 ? 1 : 0);
    // The core moves on when it has played a buffer, whether the next one
    // is filled or not. When both ran out between two pumps it waits at the
    // one it moved on to: that one is filled first, from where the buffer
    // before it ended; the other follows at the next pump.
    seqcore::PlayBuffer* empty = nullptr;
    // The buffer whose end tick and loop-end flag decide where the empty one begins.
    const seqcore::PlayBuffer* before = nullptr;
    if (current->ready == 0)
    {
        empty = current;
        before = other;
    }
    else if (other->ready == 0)
    {
        empty = other;
        before = current;
    }
    CSeq* song = CTransport::GetPlaySeq();
    if (empty)
    {
        // With a loop from 960 to 1920, a buffer that reached 1920 is followed by one from 960. If
        // cooking ended it early at 1500, its flag is clear and the next goes on from 1500.
        if (loopInForce() && before->loopEnd)
            fillPlayBuffer(*empty, song->GetShuttleProps()->m_lRewindToTime, 0, 1);
        else
            fillPlayBuffer(*empty, before->endTick, 0, 0);
    }
    SeqCoreObject* core = CTransport::GetCore();
    // Read again because the core may have moved on during the fill. A prompt pump is asked for
    // when a buffer is still empty or the one now playing ends soon.
    const uint16_t now = s_pPair->playing;
    const seqcore::PlayBuffer* played = now == 0 ? nullptr : GetPlayBuffer(now == 1 ? 0 : 1);
    if (played && core && song
        && (played->ready == 0 || other->ready == 0 || current->ready == 0
            || EndsWithinPeriod(*song, *played, core->GetPosition(), s_nPumpPeriodMs)))
        InterlockedExchange(&s_bPromptPump, 1);
    return 1;
}

int CTimerManager::pumpWithAudio()
{
    // A failed audio pump returns 0 at once and leaves the play buffers unfilled.
    if (m_bAudio && !CAudTransport::PumpData())
        return 0;
    return pumpPlayBuffers();
}

void CTimerManager::stopClock()
{
    if (SeqCoreObject* core = CTransport::GetCore())
        core->StopClock();
    commonStop();
}

void CTimerManager::commonStop()
{
    // Needs the audio flag as it was during playback, which is why the flag is cleared last.
    if (m_bAudio)
        CAudTransport::Stop();
    if (s_pPair)
    {
        s_pPair->playing = 0;
        GetPlayBuffer(0)->ready = 0;
        GetPlayBuffer(1)->ready = 0;
    }
    m_bPrimed = 0;
    setAudioFlag(0);
}
