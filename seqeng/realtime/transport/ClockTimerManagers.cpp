/*
 * Gives each clock source its own way to start, feed and stop playback on top of CTimerManager.
 * The Run methods seek only when nothing has been primed yet, then set the core's clock going.
 * With the audio clock, the core follows the audio engine instead: Run sets the starting count
 * from the tick's sample position, and OnNewTime moves it on with each reported sample time.
 * ForClock picks the manager by number.
 */
#include "seqeng/realtime/transport/ClockTimerManagers.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/mmc/MmcSenders.h"
#include "seqeng/realtime/transport/Transport.h"

int CInternalTimerManager::IsDone()
{
    // Without audio this is done at once; with it, only when no audio remains.
    return !(m_bAudio && CAudTransport::IsMoreAudioRemaining());
}

void CInternalTimerManager::Run(long tick)
{
    // The ratio is applied before the clock runs, so the first ticks already pass at the song's
    // tempo.
    if (CSeq* song = CTransport::GetPlaySeq())
        SetTempoRatio(song->GetTempoMap()->GetTempoRatioValueInEffect());
    if (!m_bPrimed)
        Seek(tick);
    if (SeqCoreObject* core = CTransport::GetCore())
        core->RunClock(tick);
    if (m_bAudio)
        CAudTransport::Start();
}

int CInternalTimerManager::PumpData()
{
    return pumpWithAudio();
}

void CInternalTimerManager::Stop()
{
    stopClock();
}

void CInternalTimerManager::SetTempoRatio(int ratio)
{
    if (SeqCoreObject* core = CTransport::GetCore())
        core->SetTempoRatio(static_cast<unsigned long>(ratio));
}

void CMidiSyncTimerManager::Run(long tick)
{
    if (!m_bPrimed)
        Seek(tick);
    if (SeqCoreObject* core = CTransport::GetCore())
        core->RunClock(tick);
}

int CMidiSyncTimerManager::PumpData()
{
    return pumpWithAudio();
}

void CMidiSyncTimerManager::Stop()
{
    stopClock();
}

void CSmpteTimerManager::Run(long tick)
{
    // The machine goes to the start point (less its pre-roll) first, and is
    // told to play once the core's clock waits for its time code.
    const CSeq* song = CTransport::GetPlaySeq();
    MmcSenders::Locate(song, tick);
    CMidiSyncTimerManager::Run(tick);
    MmcSenders::Play(song, CTransport::GetMmcPunchRange());
}

void CSmpteTimerManager::Stop()
{
    // The machine is told to stop before the core's clock is stopped, the reverse of the order in
    // Run, where it plays last.
    MmcSenders::Stop(CTransport::GetPlaySeq());
    CMidiSyncTimerManager::Stop();
}

unsigned long CAudioTimerManager::ClockForSamples(long samples, long rate, unsigned long clockRate)
{
    if (rate <= 0)
        return 0;
    // Only the low 16 bits of the clock rate are used. At 44100 samples per second and a clock
    // rate of 1000, 44100 samples give 1000000000. The product 44100 * 1000000 alone exceeds 32
    // bits, hence the 64-bit arithmetic; the result is cut to 32 bits and so wraps around.
    return static_cast<unsigned long>(static_cast<uint32_t>(static_cast<int64_t>(samples) * 1000000
                                                            * static_cast<int64_t>(clockRate & 0xFFFF) / rate));
}

int CAudioTimerManager::IsDone()
{
    return !CAudTransport::IsMoreAudioRemaining();
}

int CAudioTimerManager::StartClock()
{
    const int started = startClockWith(0);
    setAudioFlag(1);
    return started;
}

void CAudioTimerManager::Seek(long tick)
{
    // This object is registered for time reports before the base class seeks.
    if (SeqCoreObject* core = CTransport::GetCore())
        CAudTransport::SetTimeAdvise(this, core->GetTimeAdviseCookie());
    CTimerManager::Seek(tick);
}

void CAudioTimerManager::Run(long tick)
{
    SeqCoreObject* core = CTransport::GetCore();
    CSeq* song = CTransport::GetPlaySeq();
    if (!core || !song)
        return;
    core->PrepareAudioClock();
    if (!m_bPrimed)
        Seek(tick);
    // The rate is kept in a member because OnNewTime converts with it later; both conversions must
    // use the same rate for the counts to line up.
    m_lSampleRate = CAudTransport::GetSampleRate();
    core->SetAudioSampleRate(static_cast<unsigned long>(m_lSampleRate));
    const long samples = song->GetTempoMap()->Tick2Sample(tick, m_lSampleRate);
    const unsigned long clock = ClockForSamples(samples, m_lSampleRate, core->GetClockRate());
    // Origin and position both get the start tick's count before audio starts, because from then
    // on OnNewTime may move the clock from the device's thread.
    core->SetAudioClockOrigin(clock);
    core->SetAudioClockPosition(clock);
    CAudTransport::Start();
    core->RunAudioClock();
    core->RunClock(tick);
}

int CAudioTimerManager::PumpData()
{
    // Audio is fed first, and a zero from it ends the pump before any play buffer is filled.
    if (!CAudTransport::PumpData())
        return 0;
    return pumpPlayBuffers();
}

void CAudioTimerManager::Stop()
{
    stopClock();
    m_lLastSampleTime = 0;
    setAudioFlag(1);
}

int CAudioTimerManager::StartRecord(int playing)
{
    (void)playing;
    return CAudTransport::StartRecord();
}

int CAudioTimerManager::StopRecord(int playing)
{
    (void)playing;
    return CAudTransport::StopRecord();
}

void CAudioTimerManager::OnStart(long sampleTime)
{
    m_lLastSampleTime = sampleTime;
}

void CAudioTimerManager::OnNewTime(long sampleTime, unsigned long milliseconds)
{
    (void)milliseconds;
    try
    {
        SeqCoreObject* core = CTransport::GetCore();
        if (!core)
            return;
        const unsigned long clock = ClockForSamples(sampleTime, m_lSampleRate, core->GetClockRate());
        // A sample time lower than the last one means the position jumped back, so the clock is
        // set anew instead of advanced: after 88200, a report of 44100 resets it. An equal time
        // counts as an advance.
        if (sampleTime < m_lLastSampleTime)
            core->ResetAudioClock(clock);
        else
            core->AdvanceAudioClock(clock);
        m_lLastSampleTime = sampleTime;
    }
    catch (...)
    {
        // Called from the audio device's thread: nothing may escape.
    }
}

CTimerManager* CTimerManager::ForClock(int clock)
{
    // Each manager is built once, on the first call, and lives until the program ends. Callers
    // share these objects and their state, and must not delete them.
    static CInternalTimerManager internal;
    static CMidiSyncTimerManager midiSync;
    static CSmpteTimerManager smpte;
    static CAudioTimerManager audio;
    switch (clock)
    {
    case 0:
        return &internal;
    case 1:
        return &midiSync;
    case 2:
        return &smpte;
    case 3:
        return &audio;
    default:
        return nullptr;
    }
}
