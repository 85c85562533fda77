/*
 * Answers the audio engine's timing questions from the sequencer core and the play song. It keeps
 * no state: each call fetches the core or song again and gives 0 when there is none.
 */
#include "seqeng/realtime/transport/TimeMaster.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Transport.h"

unsigned long CTimeMaster::GetClockCount()
{
    SeqCoreObject* core = CTransport::GetCore();
    return core ? core->GetClockCount() : 0;
}

unsigned long CTimeMaster::GetClockPeriod()
{
    SeqCoreObject* core = CTransport::GetCore();
    return core ? core->GetClockPeriod() : 0;
}

unsigned long CTimeMaster::GetClocksPerSec()
{
    SeqCoreObject* core = CTransport::GetCore();
    // The result is cut to 32 bits; a rate of 3 gives 3000000.
    return core ? static_cast<unsigned long>(static_cast<uint32_t>(core->GetClockRate() * 1000000u)) : 0;
}

long CTimeMaster::GetSampleTime()
{
    CSeq* song = CTransport::GetPlaySeq();
    if (!song)
        return 0;
    // GetNow takes the transport's position while the song plays, so this value moves with
    // playback.
    return song->GetTempoMap()->Tick2Sample(song->GetNow(), CAudTransport::GetSampleRate());
}

CTimeMaster* CTimeMaster::Get()
{
    static CTimeMaster master;
    return &master;
}
