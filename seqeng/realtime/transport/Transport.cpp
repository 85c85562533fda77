/*
 * Plays and records one song at a time over static state shared by the host, the play thread and
 * the input thread. SetPlaySeq picks the timer manager for the song's clock, Start locates, counts
 * in or waits for a master and then lets the play thread go, and Stop takes this down again. In
 * between, the play thread refills the play buffers through the timer manager, the input thread
 * hands recorded data to OnData, and the host's calls to Idle send due output, follow a master's
 * jumps and find the end. Start refuses to run without a song, a timer manager and the core from
 * OnSeqOpen.
 */
#include "seqeng/realtime/transport/Transport.h"

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/mmc/MmcSenders.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/record/Recording.h"
#include "seqeng/realtime/send/PlayState.h"
#include "seqeng/realtime/send/TimedSysxSender.h"
#include "seqeng/realtime/transport/EngineCookOutput.h"
#include "seqeng/realtime/transport/EngineThread.h"
#include "seqeng/realtime/transport/PlayBufferCook.h"
#include "seqeng/realtime/transport/PlayingList.h"
#include "seqeng/realtime/transport/TimeMaster.h"
#include "seqeng/realtime/transport/TimerManager.h"

CSeq* CTransport::m_pseqPlay = nullptr;
CSeq* CTransport::m_pseqNext = nullptr;
BOOL CTransport::m_bPlay = FALSE;
BOOL CTransport::m_bRec = FALSE;
BOOL CTransport::m_bRecordTimeFilter = FALSE;
long CTransport::m_tRecordTimeFilterFrom = 0;
long CTransport::m_tRecordTimeFilterThru = 0;
int CTransport::m_ixTempoMap = 0;
int CTransport::m_ixMeterMap = 0;
BOOL CTransport::m_bGotDataEnd = FALSE;

namespace
{
SeqCoreObject* s_pCore = nullptr;
// The core's record ring as mapped by OnSeqOpen; null outside an open engine, which inputPass
// takes as nothing to read.
seqcore::RecordRing* s_pRing = nullptr;
CTimerManager* s_pTimer = nullptr;
// The clock source of the last Start, so that the audio engine's time master is set again only
// when it changes. -1 equals no valid source (0 to 3) and so forces the first setting.
int s_nLastClock = -1;
// With s_eIdlePending, a result that SwitchToNextSeq leaves for the next Idle to return once.
BOOL s_bIdlePending = FALSE;
CTransport::IdleResult s_eIdlePending = CTransport::IdleNothing;
// Raised by the play thread when a pump fails and taken by Idle on the host's side; both use an
// interlocked exchange, so one failure is consumed once.
volatile LONG s_bPumpFailed = 0;
LONG s_nPauseCount = 0;
seqcore::MetronomeBlock s_metronome = {};

CPlayingList& PlayingList()
{
    static CPlayingList list;
    return list;
}

// The song's audio side goes to the audio engine, or none.
void HandAudioToEngine(CSeq* song)
{
    // A null song, or one without a bridge, passes null three times, which takes the previous
    // song's tracks and effects away from the audio engine.
    CSeqAudBridge* bridge = song ? song->GetSeqAudBridge() : nullptr;
    CAudTransport::SetTracks(bridge ? bridge->GetAudTracks() : nullptr);
    CAudTransport::SetFxInserts(bridge ? bridge->GetFxInserts() : nullptr);
    CAudTransport::SetFxLoops(bridge ? bridge->GetFxLoops() : nullptr);
}

}

// One pass of the play thread. A failed pump returns 0 and leaves the stop to Idle, since Stop
// itself suspends this thread; PassAgainSoon asks for an early pass when the buffer being played
// ends before the next regular one.
int CTransport::playPass()
{
    if (!m_bPlay || !s_pTimer)
        return 1;
    CTimerManager::SetPumpPeriod(GetPlayThread().GetPeriod());
    if (!s_pTimer->PumpData())
    {
        InterlockedExchange(&s_bPumpFailed, 1);
        return 0;
    }
    return CTimerManager::NeedsPromptPump() ? CEngineThread::PassAgainSoon : 1;
}

int CTransport::inputPass()
{
    // Equal indices mean an empty ring.
    if (s_pRing && s_pRing->writeIndex != s_pRing->readIndex)
        OnData(s_pRing);
    return 1;
}

CEngineThread& CTransport::GetPlayThread()
{
    static CEngineThread thread({"PlayThreadPriority", "PlayThreadSleepTime", 100, &PlayThreadPriorityFor},
                               &CTransport::playPass);
    return thread;
}

CEngineThread& CTransport::GetInputThread()
{
    static CEngineThread thread({"InputThreadPriority", "InputThreadSleepTime", 200, &InputThreadPriorityFor},
                               &CTransport::inputPass);
    return thread;
}

SeqCoreObject* CTransport::GetCore()
{
    return s_pCore;
}

CPlayingList& CTransport::GetPlayingList()
{
    return PlayingList();
}

CTimerManager* CTransport::GetTimerManager()
{
    return s_pTimer;
}

int CTransport::GetPauseCount()
{
    return s_nPauseCount;
}

void CTransport::RaisePauseCount()
{
    ++s_nPauseCount;
}

void CTransport::LowerPauseCount()
{
    // The floor at 0 keeps an unmatched call from spoiling the next pause: at -1, a raise would
    // only reach 0 and the takes would not be held open.
    if (s_nPauseCount > 0)
        --s_nPauseCount;
}

// Brings up the play thread, the timed system-exclusive sender, the record ring and the input
// thread in that order. When the ring or the input thread fails, the earlier steps are undone
// before FALSE is returned.
BOOL CTransport::OnSeqOpen(SeqCoreObject* core)
{
    s_pCore = core;
    // Sending events asks the transport for its play song and state.
    SendPlayState::SetQueries(&CTransport::GetPlaySeq, &CTransport::IsPlaying);
    if (!core || !GetPlayThread().Create())
        return FALSE;
    // Made now, so that a start never waits for it.
    TimedSysxSender::Open();
    const SeqCoreAddress ring = core->GetRecordBuffers();
    s_pRing = ring ? static_cast<seqcore::RecordRing*>(core->MapPointer(ring, seqcore::kRecordRingBytes, 1)) : nullptr;
    connectRecording();
    if (!s_pRing || !GetInputThread().Create())
    {
        GetPlayThread().Stop();
        TimedSysxSender::Shutdown();
        s_pRing = nullptr;
        return FALSE;
    }
    return TRUE;
}

// Playback stops first, while the core and timer manager are still there to be told. Both threads
// are stopped before the pointers they read, s_pTimer and s_pRing, are cleared.
void CTransport::OnSeqClose()
{
    if (m_bPlay)
        Stop(0);
    TimedSysxSender::Shutdown();
    GetPlayThread().Stop();
    if (s_pCore)
        s_pCore->SetPlayEnable(0);
    GetInputThread().Stop();
    if (s_pTimer)
    {
        CMidiInDev::StopAll();
        s_pTimer->Detach();
        s_pTimer = nullptr;
        HandAudioToEngine(nullptr);
    }
    m_pseqPlay = nullptr;
    m_pseqNext = nullptr;
    s_nLastClock = -1;
    s_pRing = nullptr;
    // The pair was mapped from the core that is closing, so the next start has to map it anew.
    CTimerManager::ForgetPlayBuffers();
    s_pCore = nullptr;
}

// Refuses while playing. The old timer manager is detached with the core's play disabled and the
// input thread suspended; both come back only after the new clock has started. A null song ends
// after the detach and counts as success.
BOOL CTransport::SetPlaySeq(CSeq* song)
{
    if (m_bPlay)
        return FALSE;
    if (s_pTimer)
    {
        if (s_pCore)
            s_pCore->SetPlayEnable(0);
        GetInputThread().Suspend();
        s_pTimer->Detach();
    }
    m_pseqPlay = song;
    if (!song)
    {
        HandAudioToEngine(nullptr);
        return TRUE;
    }
    int clock = song->GetClockSource();
    // Tested before ForClock, which gives null outside 0 to 3 and would leave StartClock without
    // an object.
    if (clock > 3 || clock < 0)
    {
        m_pseqPlay = nullptr;
        s_pTimer = nullptr;
        return FALSE;
    }
    // Only the local copy changes: the song keeps its audio clock setting, and Start repeats the
    // hardware test for that reason.
    if (clock == CSeq::ClockAudio && !AudIsHardwareInstalled())
        clock = CSeq::ClockInternal;
    s_pTimer = CTimerManager::ForClock(clock);
    HandAudioToEngine(song);
    song->SetInputProps(*song->GetInputProps());
    song->GetMidiEcho()->Update();
    song->GetOutputProps()->Update();
    SendMachineControlSetUp(song);
    if (!s_pTimer->StartClock())
        return FALSE;
    if (s_pCore)
        s_pCore->SetPlayEnable(1);
    GetInputThread().Resume();
    return TRUE;
}

// With ppq 480 a sixteenth is 120 ticks: now 1000 gives position 8, the message 0x0008F2 and, with
// roundDown, *now 960. Position 200 splits into low bits 0x48 and high bits 1, giving 0x0148F2.
// Positions above 16383 do not fit the 14 bits and wrap.
DWORD CTransport::SongPositionMessage(long* now, int ppq, int roundDown)
{
    // The floor of 1 avoids a division by zero when ppq is below 4.
    const long sixteenth = ppq / 4 > 0 ? ppq / 4 : 1;
    const long position = *now / sixteenth;
    if (roundDown)
        *now = position * sixteenth;
    return 0xF2u | (static_cast<DWORD>(position & 0x7F) << 8) | (static_cast<DWORD>((position >> 7) & 0x7F) << 16);
}

// Moves the song back to the sixteenth only if the message is really sent, so that song and
// receiver start from the same tick. readyTime becomes the tick count at which the receiver's
// locate delay is over; without a message it is simply the present one. The play song must be set.
long CTransport::sendSPP(int roundDown, DWORD* readyTime)
{
    if (readyTime)
        *readyTime = GetTickCount();
    CSeq* song = m_pseqPlay;
    long now = song->GetNow();
    const CSeqOutputProps* props = song->GetOutputProps();
    if (props->m_bSendSongPosition && props->m_bSendMidiSync)
    {
        const DWORD message = SongPositionMessage(&now, song->GetPPQ(), roundDown);
        if (roundDown)
            song->SetNow(now);
        CTheOutPorts::Send(props->m_nSyncPort, message);
        if (readyTime)
            *readyTime += static_cast<DWORD>(props->m_nLocateDelay) * 54;
    }
    return now;
}

// Uses all 16 channels of each port that has a device: wheel to centre, modulation (1) and sustain
// (64) to 0, then reset all controllers (121).
void CTransport::zeroControllers()
{
    for (int port = 0; port < CTheOutPorts::GetMidiPortCount(); ++port)
    {
        CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port);
        if (!device)
            continue;
        for (DWORD chan = 0; chan < 16; ++chan)
        {
            // Low bits 0 and high bits 0x40 make 8192, the middle of the wheel's 14-bit range.
            device->Send(0xE0 | chan, 0x00, 0x40);
            device->Send(0xB0 | chan, 1, 0);
            device->Send(0xB0 | chan, 64, 0);
            device->Send(0xB0 | chan, 121, 0);
        }
    }
}

// Gives the metronome's place in the measure in units of GetPPQDiv24 ticks. If that is 20, a tick
// 480 past the measure's start gives 24. The first tick of a measure returns 0 early, so
// TickPrevMeas is never asked about a tick that is itself a measure start.
int CTransport::metroCnt(long t)
{
    CSeq* song = m_pseqPlay;
    CMeterMap* meters = song->GetMeterMap();
    int measure = 0, beat = 0, tick = 0;
    meters->Tick2Mbt(t, &measure, &beat, &tick);
    if (beat == 1 && tick == 0)
        return 0;
    const int div = song->GetPPQDiv24() > 0 ? song->GetPPQDiv24() : 1;
    return static_cast<int>((t - meters->TickPrevMeas(t)) / div);
}

// Depends on m_bRec and m_bPlay, so a caller that is about to clear them must ask first, as Stop
// does.
BOOL CTransport::metroShouldBeOn()
{
    CMetronome* metronome = m_pseqPlay ? m_pseqPlay->GetMetronome() : nullptr;
    if (!metronome)
        return FALSE;
    return (m_bRec && metronome->GetIsOnDuringRec()) || (m_bPlay && metronome->GetIsOnDuringPlay());
}

void CTransport::startMetronome()
{
    if (!s_pCore || !m_pseqPlay)
        return;
    // The block is static, so the pointer handed to the core stays valid after this method
    // returns.
    m_pseqPlay->GetMetronome()->FillCoreBlock(&s_metronome);
    s_pCore->StartMetronome(static_cast<unsigned long>(metroCnt(m_pseqPlay->GetNow())), &s_metronome);
}

// The order matters: loop, time master, song position, record pass, seek, count-in, clock, wait
// for the master, first pump, and the play thread last. A cancel by advise goes through Stop(1),
// which closes the record pass already begun. startTick is written only on success.
BOOL CTransport::Start(ISeqStartPlayAdvise* advise, long* startTick)
{
    CSeq* song = m_pseqPlay;
    if (m_bPlay || !song || !s_pTimer || !s_pCore)
        return FALSE;
    song->LimitPlayingAudioTracks();

    const CSeqShuttleProps* loop = song->GetShuttleProps();
    const int loopOn = s_pTimer->CanLoop() && loop->IsLooping();
    s_pCore->SetLoop(static_cast<unsigned long>(loopOn), loop->m_lRewindToTime, loop->m_lStopAtTime);
    // A start at or behind the loop end would never meet the loop point. With a loop from 960 to
    // 3840, Now at 3840 starts from 960.
    if (loopOn && song->GetNow() >= loop->m_lStopAtTime)
        song->SetNow(loop->m_lRewindToTime);

    const int clock = song->GetClockSource();
    if (clock != s_nLastClock)
    {
        // When the audio hardware is the clock, the audio engine gets no outside time master;
        // otherwise it gets CTimeMaster with the core's cookie. The hardware test matches the
        // fallback to the internal clock in SetPlaySeq.
        if (clock == CSeq::ClockAudio && AudIsHardwareInstalled())
            CAudTransport::SetTimeMaster(nullptr, 0);
        else
            CAudTransport::SetTimeMaster(CTimeMaster::Get(), s_pCore->GetTimeMasterCookie());
        s_nLastClock = clock;
    }

    DWORD readyTime = GetTickCount();
    // Comes before the record pass and before start is read, because sendSPP may move Now back to
    // a sixteenth.
    if (!s_pTimer->IsSlave())
        sendSPP(1, &readyTime);

    if (!CRecording::BeginRecordPass(song))
        return FALSE;

    // Holds the core's play off during the seek; it is enabled for the count-in, or else once the
    // wait for a master is over.
    s_pCore->SetPlayEnable(0);
    long start = song->GetNow();
    s_pTimer->Seek(start);
    // Set before anything can be cancelled, since Stop returns at once while m_bPlay is FALSE.
    m_bPlay = TRUE;

    if (!s_pTimer->IsSlave())
    {
        // The receiver of the song position asked for time to locate.
        const LONG wait = static_cast<LONG>(readyTime - GetTickCount());
        // The signed difference stays right when the tick count wraps. If the receiver is ready at
        // 1108 and it is now 1050, the wait is 58 ms; zero or less means the delay has already
        // passed.
        if (wait > 0)
            Sleep(static_cast<DWORD>(wait));
    }

    int cancel = 0;
    CMetronome* metronome = song->GetMetronome();
    const int countIn = s_pTimer->CanCountIn() && m_bRec && metronome->GetCountInMeasures() > 0;
    if (countIn)
    {
        CMeterMap* meters = song->GetMeterMap();
        const int perBeat = meters->GetTicksPerBeat(start);
        const int perMeasure = meters->GetTicksPerMeasure(start);
        // The length is in ticks: two measures of 1920 ticks make 3840.
        s_pCore->SetCountIn(static_cast<unsigned long>(perMeasure * metronome->GetCountInMeasures()));
        s_pCore->SetPlayEnable(1);
        s_pTimer->SetTempoRatio(song->GetTempoMap()->GetTempoRatioValueInEffect());
        startMetronome();
        // The count-in plays on the core's clock; between looks the thread
        // gives the processor away.
        for (;;)
        {
            const int remaining = static_cast<int>(s_pCore->GetCountInRemaining() & 0xFFFF);
            if (remaining <= 0 || cancel)
                break;
            // Whole beats left, rounded down: 1919 ticks at 480 per beat report 3.
            if (advise)
                cancel = advise->OnCountIn(perBeat > 0 ? remaining / perBeat : 0);
            Sleep(1);
        }
        // The metronome sounds in the count-in whatever its recording setting; if that setting is
        // on, it simply runs on into the take.
        if (!metronome->GetIsOnDuringRec())
            s_pCore->StopMetronome();
        if (cancel)
        {
            // Stop sends all deferred output, so what this cancelled start had gathered must be
            // dropped first.
            CEngineCookOutput::ClearDeferred();
            s_pCore->SetPlayEnable(1);
            Stop(1);
            return FALSE;
        }
    }

    // A cancel here does not skip Run below; it keeps the wait loop from being entered, and the
    // cancel block after it stops everything again.
    if (advise && clock == CSeq::ClockMidiSync)
        cancel = advise->OnWaitMidiSync();
    else if (advise && clock == CSeq::ClockSmpte)
        cancel = advise->OnWaitSmpte(song->GetTempoMap()->GetSmpteFormat());

    s_pTimer->Run(start);

    bool positionArrived = false;
    // Entered only for an external master. It ends when the core reports sync running, when the
    // timer manager is done, or on a cancel.
    while (s_pTimer->IsSlave() && !cancel)
    {
        long announced = 0;
        // The position is read before the running flag, so one announced between the two reads is
        // missed in this pass; the check after the loop takes care of it.
        const int hasPosition = s_pCore->GetSyncPosition(&announced) != 0;
        const int running = s_pCore->IsSyncRunning() != 0;
        if (s_pTimer->IsDone())
        {
            cancel = 1;
            break;
        }
        if (hasPosition)
        {
            // The master is somewhere else than the song: output and streams readied for the old
            // place are dropped, and the timer manager seeks again.
            if (announced != start)
            {
                start = announced;
                song->SetNow(start);
                CEngineCookOutput::ClearDeferred();
                PlayingList().RemoveAll();
                s_pTimer->Seek(start);
                // Sent without rounding, so the song stays on the exact tick the master announced.
                if (s_pTimer->SendsSppAfterLocate())
                    sendSPP(0, nullptr);
            }
            positionArrived = true;
            s_pCore->AckSyncPosition();
        }
        if (running)
        {
            if (s_pTimer->CanMetronome() && metroShouldBeOn())
                startMetronome();
            break;
        }
        if (positionArrived && clock == CSeq::ClockSmpte && advise)
        {
            const CTempoMap* tempos = song->GetTempoMap();
            long frames = s_pCore->GetSyncQuarterFrames() / 4;
            int h = 0, m = 0, s = 0, f = 0;
            // Time code before zero is shown as the end of the previous day. At 30 frames per
            // second, -10 becomes 1790, which is 59 seconds and 20 frames, shown as 23:59:59:20.
            // This holds up to one minute before zero.
            if (frames < 0)
            {
                int fps = tempos->GetFPS100() / 100;
                // 29.97 gives 29 by integer division, but its time code counts 30 frames to the
                // second.
                if (fps == 29)
                    fps = 30;
                tempos->Frame2Hmsf(frames + 60L * fps, &h, &m, &s, &f);
                h = 23;
                m = 59;
            }
            else
            {
                tempos->Frame2Hmsf(frames, &h, &m, &s, &f);
            }
            cancel = advise->OnSmpteTime(h, m, s, f);
        }
        else if (advise)
        {
            cancel = advise->OnWaitSync();
        }
        if (!cancel)
            Sleep(1);
    }

    // Done for a cancel as well, so the core is not left disabled after a start that came to
    // nothing.
    s_pCore->SetPlayEnable(1);
    if (cancel)
    {
        CEngineCookOutput::ClearDeferred();
        Stop(1);
        return FALSE;
    }
    if (s_pTimer->IsSlave())
    {
        // The master's start may announce the start tick as it sets the
        // song running, after the loop's last look at the position: that
        // is no jump.
        long pending = 0;
        // A different position is left unacknowledged on purpose: Idle then finds it and follows
        // it as a jump.
        if (s_pCore->GetSyncPosition(&pending) && pending == start)
            s_pCore->AckSyncPosition();
    }

    // A slave's metronome was started in the wait loop, when the master began to run.
    if (s_pTimer->CanMetronome() && !s_pTimer->IsSlave())
    {
        if (m_bRec)
        {
            // After a count-in the metronome is still running if it is on for recording, and a
            // second start is not wanted.
            if (!countIn && metronome->GetIsOnDuringRec())
                startMetronome();
        }
        else if (metronome->GetIsOnDuringPlay())
        {
            startMetronome();
        }
    }

    if (startTick)
        *startTick = start;
    // The first pump runs here while the play thread is still suspended, so the two do not fill
    // the buffers at the same time.
    s_pTimer->PumpData();
    TimedSysxSender::Start(&CTransport::GetPosition, &CTimerManager::GetBufferPlaying);
    GetPlayThread().Resume();
    return TRUE;
}

// Ends playback and recording together; FALSE means nothing was playing. A non-zero abort is
// passed on to EndRecordPass and marks a start that was given up.
BOOL CTransport::Stop(int abort)
{
    if (!m_bPlay)
        return FALSE;
    // Start aborts before it has resumed the play thread, so there is nothing to suspend in that
    // case.
    if (!abort)
        GetPlayThread().Suspend();
    TimedSysxSender::Stop();
    if (s_pTimer)
    {
        s_pTimer->Stop();
        // Must come before the two flags are cleared, because metroShouldBeOn reads them.
        if (s_pTimer->CanMetronome() && metroShouldBeOn() && s_pCore)
            s_pCore->StopMetronome();
    }
    m_bPlay = FALSE;
    m_bRec = FALSE;
    CEngineCookOutput::SendAll();
    if (m_pseqPlay && m_pseqPlay->GetOutputProps()->m_bZeroCtrlsOnStop)
        zeroControllers();
    PlayingList().RemoveAll();
    if (m_pseqPlay)
        CRecording::EndRecordPass(m_pseqPlay, m_pseqPlay->GetNow(), abort);
    // A pump failure from the last passes must not make Idle end the next playback.
    InterlockedExchange(&s_bPumpFailed, 0);
    return TRUE;
}

BOOL CTransport::StartRecord()
{
    if (!m_pseqPlay || m_bRec || !s_pTimer)
        return FALSE;
    m_bRec = TRUE;
    CMetronome* metronome = m_pseqPlay->GetMetronome();
    if (m_bPlay)
    {
        // Punching in starts the metronome only if playback did not already have it on.
        if (s_pTimer->CanMetronome() && metronome->GetIsOnDuringRec() && !metronome->GetIsOnDuringPlay())
            startMetronome();
    }
    else
    {
        s_pTimer->UpdateAudioFlag();
    }
    s_pTimer->StartRecord(m_bPlay);
    return TRUE;
}

BOOL CTransport::StopRecord()
{
    if (!m_pseqPlay || !m_bRec || !s_pTimer)
        return FALSE;
    m_bRec = FALSE;
    // closeTakeAtNow fails when no spare take could be made. Playback is then ended too, and the
    // StopRecord call below already sees m_bPlay as FALSE.
    if (m_bPlay && !closeTakeAtNow())
        Stop(0);
    s_pTimer->StopRecord(m_bPlay);
    CMetronome* metronome = m_pseqPlay->GetMetronome();
    // Silences only a metronome that was on for recording alone; one that is also on for playback
    // goes on.
    if (s_pTimer->CanMetronome() && metronome->GetIsOnDuringRec() && !metronome->GetIsOnDuringPlay() && s_pCore)
        s_pCore->StopMetronome();
    return TRUE;
}

void CTransport::EnableRecordTimeFilter(long from, long thru)
{
    m_bRecordTimeFilter = TRUE;
    m_tRecordTimeFilterFrom = from;
    m_tRecordTimeFilterThru = thru;
}

// The bounds are filled in even while the filter is off, so only the return value tells whether
// they apply. Either pointer may be null.
BOOL CTransport::GetRecordTimeFilter(long* from, long* thru)
{
    if (from)
        *from = m_tRecordTimeFilterFrom;
    if (thru)
        *thru = m_tRecordTimeFilterThru;
    return m_bRecordTimeFilter;
}

MmcPunchRange CTransport::GetMmcPunchRange()
{
    return MmcPunchRange{m_bRecordTimeFilter != FALSE, m_tRecordTimeFilterFrom, m_tRecordTimeFilterThru};
}

// The host has to call this repeatedly while playing: end of song, pump failures, master jumps and
// deferred output are all dealt with here and not on the play thread.
CTransport::IdleResult CTransport::Idle()
{
    if (s_bIdlePending)
    {
        s_bIdlePending = FALSE;
        return s_eIdlePending;
    }
    CSeq* song = m_pseqPlay;
    if (!m_bPlay || !song || !s_pTimer)
        return IdleNothing;
    bool ended = false;
    if (InterlockedExchange(&s_bPumpFailed, 0))
    {
        ended = true;
    }
    else
    {
        // Done before Now is read, so the output sent below is judged by the new position.
        if (s_pTimer->IsSlave())
            followMasterJump(song);
        const long now = song->GetNow();
        CEngineCookOutput::SendDue(now);
        MmcSenders::OnIdle(song, m_bRec != FALSE, GetMmcPunchRange(), now);
        const CSeqShuttleProps* loop = song->GetShuttleProps();
        // A slave ends when its timer manager is done. With stop-at on, Now at or past that time
        // ends playback, unless rewind and restart are on and the timer manager can loop.
        // Otherwise the end needs the timer manager done, the playing list and deferred output
        // used up, and the core finished; recording holds off this last kind of end.
        if (s_pTimer->IsSlave())
            ended = s_pTimer->IsDone() != 0;
        else if (loop->m_bStopAtOn)
            ended = now >= loop->m_lStopAtTime && !(loop->m_bRewindToOn && loop->m_bRestartOn && s_pTimer->CanLoop());
        else
            ended = !m_bRec && s_pTimer->IsDone() && PlayingList().IsExhausted(&CEngineCookOutput::Get())
                    && s_pCore->QueryPlayDone();
    }
    if (!ended)
    {
        // Loop recording: the take that follows the next loop point.
        if (!s_pTimer->IsSlave() && m_bRec && !CRecording::EnsureSpareTake(song))
        {
            // Without a spare take recording cannot go past the loop point. The next song is not
            // started here, unlike at a normal end.
            Stop(0);
            return IdleStopped;
        }
        return IdleNothing;
    }
    Stop(0);
    return doSwitchToNextSeq() ? IdleStoppedAndNextStarted : IdleStopped;
}

void CTransport::followMasterJump(CSeq* song)
{
    // While the song follows an external master, the core announces a
    // position only when the master has jumped (time code that skips, a
    // song position while running): the music then plays on from there, as
    // from a start, and nothing cooked for the old place is sent.
    long announced = 0;
    if (!s_pCore->GetSyncPosition(&announced))
        return;
    // No jump, so the running buffers are left alone and only the announcement is taken away.
    if (announced == GetPosition())
    {
        // Where the song stands already (a start that came as it began).
        s_pCore->AckSyncPosition();
        return;
    }
    // The play thread rests while the playing list and position change, so no buffer is cooked
    // from a half-moved state. The restart below repeats the last steps of Start: pump, sender,
    // thread.
    GetPlayThread().Suspend();
    TimedSysxSender::Stop();
    CEngineCookOutput::ClearDeferred();
    PlayingList().RemoveAll();
    song->SetNow(announced);
    s_pTimer->Seek(announced);
    s_pCore->AckSyncPosition();
    s_pTimer->PumpData();
    TimedSysxSender::Start(&CTransport::GetPosition, &CTimerManager::GetBufferPlaying);
    GetPlayThread().Resume();
}

BOOL CTransport::doSwitchToNextSeq()
{
    CSeq* next = m_pseqNext;
    if (!next)
        return FALSE;
    if (m_bPlay)
        Stop(0);
    SetPlaySeq(next);
    // Cleared before the start, so the next song is used up even if Start fails.
    m_pseqNext = nullptr;
    next->Rewind();
    next->CachePatches();
    next->SendAllSysxAutoBanks();
    // With no advise object, the host cannot cancel this start.
    return Start(nullptr, nullptr);
}

// Works only while playing, as Stop fails otherwise. The outcome is also kept for the next Idle,
// so a polling host learns of the change just as at a song's natural end.
BOOL CTransport::SwitchToNextSeq()
{
    if (!Stop(0))
        return FALSE;
    if (doSwitchToNextSeq())
    {
        s_bIdlePending = TRUE;
        s_eIdlePending = IdleStoppedAndNextStarted;
        return TRUE;
    }
    s_bIdlePending = TRUE;
    s_eIdlePending = IdleStopped;
    return FALSE;
}

long CTransport::GetPosition()
{
    return s_pCore ? s_pCore->GetPosition() : 0;
}

void CTransport::OnSetTempoRatio(CSeq* song, int ratio)
{
    // A change in another song must not touch the clock of the one being played.
    if (song && song == m_pseqPlay && s_pTimer)
        s_pTimer->SetTempoRatio(ratio);
}

void CTransport::SendMachineControlSetUp(const CSeq* song)
{
    MmcSenders::Reset(song);
    MmcSenders::Assign(song);
}

// Passes a change to the core during playback. Key and velocity offsets go as 16-bit values, so a
// key offset of -12 is sent as 65524.
void CTransport::OnTrackPropsChanged(const CTrack& track)
{
    if (!m_bPlay || !s_pCore || track.GetParentSeq() != m_pseqPlay)
        return;
    s_pCore->SetTrackProps(static_cast<unsigned long>(track.GetTrackNumber()), track.GetIsMute() ? 1 : 0,
                           static_cast<unsigned long>(track.GetKeyPlus() & 0xFFFF),
                           static_cast<unsigned long>(track.GetVelPlus() & 0xFFFF));
}

BOOL CTransport::EnableMidiMacro(HWND window, int value)
{
    return s_pCore ? s_pCore->EnableMidiMacro(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)), 32869,
                                              static_cast<unsigned long>(value)) != 0
                   : FALSE;
}

BOOL CTransport::DisableMidiMacro()
{
    return s_pCore ? s_pCore->DisableMidiMacro() != 0 : FALSE;
}

// The key is written even on failure; without a core it is 0 and the result is FALSE.
BOOL CTransport::GetLastMidiKeyPressed(int* key)
{
    unsigned long value = 0;
    const BOOL result = s_pCore ? s_pCore->GetLastMidiKeyPressed(&value) != 0 : FALSE;
    if (key)
        *key = static_cast<int>(value);
    return result;
}

// Moves a frame to the next sixteenth at or after it, then computes the frame anew so that both
// values name the same place. At ppq 480, tick 1000 becomes (1000 + 119) / 120 * 120 = 1080, while
// 960 stays. Without a play song both are 0.
void CTransport::TranslateFrameToTime(long* frame, long* tick)
{
    CSeq* song = m_pseqPlay;
    if (!song)
    {
        *frame = 0;
        *tick = 0;
        return;
    }
    const CTempoMap* tempos = song->GetTempoMap();
    const unsigned long sixteenth = static_cast<unsigned long>(song->GetPPQ() / 4 > 0 ? song->GetPPQ() / 4 : 1);
    const unsigned long t = static_cast<unsigned long>(tempos->Frame2Tick(*frame, CTempoMap::RoundUp));
    *tick = static_cast<long>((t + sixteenth - 1) / sixteenth * sixteenth);
    *frame = tempos->Tick2Frame(*tick);
}

int CTransport::CookPlayBuffer(seqcore::PlayBuffer* buffer)
{
    if (!buffer || !m_pseqPlay)
        return 1;
    // The two map indices go by address, so what the cook leaves in them is there for the next
    // buffer.
    const CookContext context = {m_pseqPlay, &PlayingList(), s_pCore, &CEngineCookOutput::Get(), &m_ixTempoMap,
                                 &m_ixMeterMap};
    // The leading :: selects the free function; unqualified, the name would find this member
    // instead.
    return ::CookPlayBuffer(context, *buffer);
}

void CTransport::AddStreamToPlayingList(CStream* stream, long time, int sorted)
{
    PlayingList().Add(stream, time, sorted);
}

void CTransport::RemoveStreamFromPlayingList(CStream* stream)
{
    PlayingList().Remove(stream);
}

void CTransport::SortPlayingList()
{
    PlayingList().Sort();
}

void CTransport::SeekPlayList(long time)
{
    PlayingList().Seek(time);
}

void CTransport::LowerMinPlayTimePlus(long offset)
{
    PlayingList().LowerMinTimePlus(offset);
}
