#include "seqeng/realtime/transport/TimerManager.h"

#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudChannels.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Transport.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace
{
seqcore::PlayBufferPair* s_pPair = nullptr;
// Pumping is guarded against re-entry on one thread.
LONG s_nPumpNesting = 0;
}

PlayBufferWindow PlanPlayBufferWindow(long first, int ppq, int loopInForce, long loopEnd)
{
    PlayBufferWindow window = {first, first + 2L * ppq, 0};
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
    prepareStart();
    CSeq* song = CTransport::GetPlaySeq();
    SeqCoreObject* core = CTransport::GetCore();
    if (!song || !core)
        return 0;
    const CTempoMap* tempos = song->GetTempoMap();
    seqcore::SmpteInfo info = {};
    const bool drop = tempos->GetSmpteFormat() == CTempoMap::Smpte30Drop;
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
    CTransport::CookPlayBuffer(&buffer);
    MemoryBarrier();
    buffer.ready = 1;
}

int CTimerManager::pumpPlayBuffers()
{
    struct Nesting
    {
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
    const uint16_t playing = s_pPair->playing;
    if (playing == 0)
        return 1;
    seqcore::PlayBuffer* current = GetPlayBuffer(playing == 1 ? 0 : 1);
    seqcore::PlayBuffer* other = GetPlayBuffer(playing == 1 ? 1 : 0);
    if (other->ready == 0)
    {
        CSeq* song = CTransport::GetPlaySeq();
        if (loopInForce() && current->loopEnd)
            fillPlayBuffer(*other, song->GetShuttleProps()->m_lRewindToTime, 0, 1);
        else
            fillPlayBuffer(*other, current->endTick, 0, 0);
    }
    return 1;
}

int CTimerManager::pumpWithAudio()
{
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
