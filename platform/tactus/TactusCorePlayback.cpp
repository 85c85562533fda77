// Playing the double buffers: the clock operations, the per-track and
// per-kind settings applied to each entry, the metronome, MIDI clock output
// and the timer thread that sends each entry at its time.
#include "platform/tactus/TactusCore.h"

#include "audio/engine/driver/WaveDev.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

namespace tactus {

void TactusCore::WakeTimer()
{
    SetEvent(wake_);
    sleep_.Wake();
}

void TactusCore::StartTimingTrace(TimingRecord* records, long capacity)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    trace_.Start(records, capacity);
}

long TactusCore::StopTimingTrace()
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    return trace_.Stop();
}

namespace {

// The longest sleep while something is due, where a sleep cannot be woken:
// what the thread is not woken for while it sleeps (a start, the metronome,
// a sync master's message) is seen within this time. Sleeps that can be
// woken last up to the idle wait.
const double kLongestUnwakeableSleepUs = 2000.0;

// A shorter sleep than this is not worth its wake-up: the rest is spun.
const double kShortestSleepUs = 100.0;

// The wait while nothing is due.
const DWORD kIdleWaitMs = 10;

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// A key moved out of range is folded back by octaves.
int FoldKey(int key)
{
    while (key > 127)
        key -= 12;
    while (key < 0)
        key += 12;
    return key;
}

} // namespace

double TactusCore::PositionNow()
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    return clock_.TickAt(TickClock::Now());
}

long TactusCore::GetPosition()
{
    return static_cast<long>(std::floor(PositionNow()));
}

unsigned long TactusCore::StartClock(unsigned long source16, const void* smpteInfo)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    const unsigned source = source16 & 0xFFFF;
    if (source > 2)
        return 0;
    DisarmSlave();
    clockSource_ = static_cast<int>(source);
    if (smpteInfo)
        smpte_ = *static_cast<const seqcore::SmpteInfo*>(smpteInfo);
    std::lock_guard<std::mutex> input(inputLock_);
    syncRunning_ = syncStopped_ = syncPositionAnnounced_ = false;
    return 1;
}

unsigned long TactusCore::SeekClock(long tick)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    clock_.Stop(TickClock::Now());
    SendPendingUpTo(0, true);
    clock_.Locate(tick);
    awaitingLocate_ = false;
    runTick_ = tick;
    LocateSlave(tick);
    return 0;
}

unsigned long TactusCore::RunClock(long tick)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    const int64_t now = TickClock::Now();
    runTick_ = tick;
    clock_.Stop(now);
    if (clockSource_ == 1 || clockSource_ == 2) {
        // The master decides when the song runs, and how fast.
        clock_.Locate(static_cast<double>(tick));
        ArmSlave(tick);
    } else {
        clock_.Locate(static_cast<double>(tick) - countIn_);
        // Audio that leads is heard only once its device has started, a
        // moment that can come a second after the run; the clock waits
        // for the audio's first report (Now then starts with what is
        // heard), unless a count-in plays first.
        waitingForAudio_ = audioLeads_ && countIn_ == 0;
        if (!waitingForAudio_)
            clock_.Run(now);
    }
    runStartTime_ = now;
    // The audio, when it leads, starts from its origin as the clock runs.
    StartFollowingAudio(tick);
    const double ticksPerClock = clock_.Timebase() / 24.0;
    nextClockOut_ = std::ceil((tick - countIn_) / ticksPerClock) * ticksPerClock;
    if (transmitClock_ && syncOut_) {
        if (tick == 0 || useStartNeverContinue_) {
            SendMidiOutNow(syncOut_, 0xFA);
        } else {
            const long beats16 = static_cast<long>(static_cast<double>(tick) * 4 / clock_.Timebase());
            SendMidiOutNow(syncOut_, 0xF2 | ((beats16 & 0x7F) << 8) | (((beats16 >> 7) & 0x7F) << 16));
            SendMidiOutNow(syncOut_, 0xFB);
        }
    }
    WakeTimer();
    return 0;
}

unsigned long TactusCore::StopClock()
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    const bool wasRunning = clock_.IsRunning();
    waitingForAudio_ = audioLeads_ = false;
    audioTimeline_.Clear();
    DisarmSlave();
    clock_.Stop(TickClock::Now());
    SendPendingUpTo(0, true);
    awaitingLocate_ = false;
    countIn_ = 0;
    if (wasRunning && transmitClock_ && syncOut_)
        SendMidiOutNow(syncOut_, 0xFC);
    return 0;
}

unsigned long TactusCore::QueryPlayDone()
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    if (!pair_ || !pending_.empty())
        return pending_.empty() ? 1 : 0;
    for (seqcore::PlayBuffer* buffer : buffers_)
        if (buffer->ready && buffer->corePlayed < buffer->count)
            return 0;
    return 1;
}

unsigned long TactusCore::SetPlayEnable(unsigned long enable)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    playEnabled_ = enable != 0;
    WakeTimer();
    return 0;
}

unsigned long TactusCore::SetTrackProps(unsigned long track16, unsigned long mute, unsigned long keyPlus16,
                                        unsigned long velPlus16)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    TrackProps& props = trackProps_[track16 & 0xFFFF];
    props.mute = mute != 0;
    props.keyPlus = static_cast<int16_t>(keyPlus16);
    props.velPlus = static_cast<int16_t>(velPlus16);
    return 0;
}

namespace {

unsigned long SetMute(std::recursive_mutex& lock, std::set<std::tuple<unsigned, unsigned, unsigned, unsigned>>& mutes,
                      unsigned long track16, unsigned kind, unsigned long mute, unsigned long chan16, unsigned long number)
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    auto key = std::make_tuple(static_cast<unsigned>(track16 & 0xFFFF), kind, static_cast<unsigned>(chan16 & 0xFFFF),
                               static_cast<unsigned>(number & 0xFFFF));
    if (mute)
        mutes.insert(key);
    else
        mutes.erase(key);
    return 0;
}

} // namespace

unsigned long TactusCore::SetNoteMute(unsigned long t, unsigned long m, unsigned long c, unsigned long key)
{
    return SetMute(stateLock_, mutes_, t, 0x90, m, c, key);
}
unsigned long TactusCore::SetKeyAftMute(unsigned long t, unsigned long m, unsigned long c, unsigned long key)
{
    return SetMute(stateLock_, mutes_, t, 0xA0, m, c, key);
}
unsigned long TactusCore::SetCtrlMute(unsigned long t, unsigned long m, unsigned long c, unsigned long ctrl)
{
    return SetMute(stateLock_, mutes_, t, 0xB0, m, c, ctrl);
}
unsigned long TactusCore::SetRpnMute(unsigned long t, unsigned long m, unsigned long c, unsigned long rpn)
{
    return SetMute(stateLock_, mutes_, t, 2, m, c, rpn);
}
unsigned long TactusCore::SetNrpnMute(unsigned long t, unsigned long m, unsigned long c, unsigned long nrpn)
{
    return SetMute(stateLock_, mutes_, t, 3, m, c, nrpn);
}
unsigned long TactusCore::SetWheelMute(unsigned long t, unsigned long m, unsigned long c)
{
    return SetMute(stateLock_, mutes_, t, 0xE0, m, c, 0);
}
unsigned long TactusCore::SetChanAftMute(unsigned long t, unsigned long m, unsigned long c)
{
    return SetMute(stateLock_, mutes_, t, 0xD0, m, c, 0);
}

bool TactusCore::IsMuted(unsigned track, unsigned kind, unsigned chan, unsigned number) const
{
    if (mutes_.empty())
        return false;
    return mutes_.count(std::make_tuple(track, kind, chan, number)) != 0
        || mutes_.count(std::make_tuple(track, kind, 0xFFFFu, number)) != 0;
}

unsigned long TactusCore::SetTempo(unsigned long tempo16)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    if ((tempo16 & 0xFFFF) == 0)
        return 0;
    songTempo_ = tempo16 & 0xFFFF;
    if (!MasterSetsTempo()) {
        const double at = clock_.TickAt(TickClock::Now());
        clock_.SetTempo(songTempo_);
        NoteClockPace(at);
    }
    return 0;
}

unsigned long TactusCore::SetTempoRatio(unsigned long ratio16)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    const double at = clock_.TickAt(TickClock::Now());
    clock_.SetRatio(static_cast<int>(ratio16 & 0xFFFF));
    NoteClockPace(at);
    return 0;
}

unsigned long TactusCore::SetTimebase(unsigned long ppq16)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    const double at = clock_.TickAt(TickClock::Now());
    clock_.SetTimebase(static_cast<int>(ppq16 & 0xFFFF));
    NoteClockPace(at);
    return 0;
}

unsigned long TactusCore::SetTempoClock(unsigned long time)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    tempoClock_ = time;
    return 0;
}

unsigned long TactusCore::SetMeterBeats(unsigned long beats16)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    if ((beats16 & 0xFFFF) > 0)
        beatsPerMeasure_ = static_cast<int>(beats16 & 0xFFFF);
    return 0;
}

unsigned long TactusCore::SetBeatClocks(unsigned long clocks16)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    if ((clocks16 & 0xFFFF) > 0)
        clocksPerBeat_ = static_cast<int>(clocks16 & 0xFFFF);
    return 0;
}

unsigned long TactusCore::StartMetronome(unsigned long clocksIntoMeasure16, const void* block)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    if (!block)
        return 0;
    metronome_ = *static_cast<const seqcore::MetronomeBlock*>(block);
    const int into = static_cast<int>(clocksIntoMeasure16 & 0xFFFF);
    const double ticksPerClock = clock_.Timebase() / 24.0;
    const double now = clock_.IsRunning() ? clock_.TickAt(TickClock::Now()) : clock_.TickAt(0);
    const int intoBeat = into % clocksPerBeat_;
    metronomeBeat_ = into / clocksPerBeat_;
    metronomeNextBeat_ = now;
    if (intoBeat) {
        metronomeNextBeat_ += (clocksPerBeat_ - intoBeat) * ticksPerClock;
        ++metronomeBeat_;
    }
    metronomeOn_ = true;
    WakeTimer();
    return 0;
}

unsigned long TactusCore::StopMetronome()
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    metronomeOn_ = false;
    return 0;
}

unsigned long TactusCore::SetCountIn(unsigned long ticks16)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    countIn_ = static_cast<long>(ticks16 & 0xFFFF);
    return 0;
}

unsigned long TactusCore::GetCountInRemaining()
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    const double remaining = runTick_ - clock_.TickAt(TickClock::Now());
    if (!clock_.IsRunning() || remaining <= 0)
        return 0;
    return static_cast<unsigned long>(static_cast<uint16_t>(static_cast<int16_t>(std::ceil(remaining))));
}

unsigned long TactusCore::GetClockCount()
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    if (!clock_.IsRunning())
        return 0;
    const int64_t counts = TickClock::Now() - runStartTime_;
    return static_cast<unsigned long>(counts * 1000000 / clock_.Frequency());
}

unsigned long TactusCore::GetClockPeriod()
{
    return 1000;  // a millisecond, in clock counts
}

unsigned long TactusCore::GetClockRate()
{
    return 1;  // one clock count per microsecond
}

unsigned long TactusCore::SetOutputProps(unsigned long transmitClock, unsigned long useStartNeverContinue,
                                         unsigned long handle16)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    transmitClock_ = transmitClock != 0;
    useStartNeverContinue_ = useStartNeverContinue != 0;
    syncOut_ = handle16 & 0xFFFF;
    return 0;
}

unsigned long TactusCore::SetLoop(unsigned long on, long start, long end)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    loopOn_ = on != 0;
    loopStart_ = start;
    loopEnd_ = end;
    audioTimeline_.SetLoop(loopOn_, start, end);
    return 0;
}

void TactusCore::SendMidiOutNow(unsigned device, DWORD message)
{
    devices_.Send(device, message);
}

void TactusCore::SendPendingUpTo(double tick, bool all)
{
    // Note-offs in the order of their ticks; equal ticks keep their order.
    while (!pending_.empty() && (all || pending_.begin()->first <= tick)) {
        const Pending due = pending_.begin()->second;
        pending_.erase(pending_.begin());
        SendMidiOutNow(due.device, due.message);
    }
}

void TactusCore::MetronomeUpTo(double tick)
{
    if (!metronomeOn_ || !metronome_.useMidi || !metronome_.device)
        return;
    const double ticksPerClock = clock_.Timebase() / 24.0;
    const double beatTicks = clocksPerBeat_ * ticksPerClock;
    while (metronomeNextBeat_ <= tick) {
        const bool accent = metronome_.accentFirstBeat && metronomeBeat_ % beatsPerMeasure_ == 0;
        const DWORD chan = static_cast<DWORD>(metronome_.chan & 0x0F);
        const DWORD key = static_cast<DWORD>((accent ? metronome_.hiKey : metronome_.loKey) & 0x7F);
        const DWORD vel = static_cast<DWORD>((accent ? metronome_.hiVel : metronome_.loVel) & 0x7F);
        const unsigned device = static_cast<unsigned>(metronome_.device);
        SendMidiOutNow(device, 0x90 | chan | (key << 8) | (vel << 16));
        const double off = metronomeNextBeat_ + metronome_.durationClocks * ticksPerClock;
        pending_.emplace(off, Pending{off, device, 0x80 | chan | (key << 8)});
        metronomeNextBeat_ += beatTicks;
        metronomeBeat_ = (metronomeBeat_ + 1) % beatsPerMeasure_;
    }
}

void TactusCore::ClockOutUpTo(double tick)
{
    if (!transmitClock_ || !syncOut_)
        return;
    const double ticksPerClock = clock_.Timebase() / 24.0;
    while (nextClockOut_ <= tick) {
        SendMidiOutNow(syncOut_, 0xF8);
        nextClockOut_ += ticksPerClock;
    }
}

void TactusCore::RenderShort(const seqcore::PlayEntry& entry)
{
    DWORD message = entry.data & 0x00FFFFFF;
    const unsigned status = message & 0xF0;
    const unsigned chan = message & 0x0F;
    int data1 = static_cast<int>((message >> 8) & 0x7F);
    int data2 = static_cast<int>((message >> 16) & 0x7F);
    auto props = trackProps_.find(entry.track);
    const TrackProps none;
    const TrackProps& track = props == trackProps_.end() ? none : props->second;
    if (track.mute)
        return;
    switch (status) {
    case 0x80:
    case 0x90:
    case 0xA0:
        if (IsMuted(entry.track, status == 0xA0 ? 0xA0 : 0x90, chan, static_cast<unsigned>(data1)))
            return;
        data1 = FoldKey(data1 + track.keyPlus);
        if (status == 0x90 && data2 > 0)
            data2 = Clamp(data2 + track.velPlus, 1, 127);
        break;
    case 0xB0:
        if (IsMuted(entry.track, 0xB0, chan, static_cast<unsigned>(data1)))
            return;
        break;
    case 0xD0:
    case 0xE0:
        if (IsMuted(entry.track, status, chan, 0))
            return;
        break;
    default:
        break;
    }
    message = (message & 0xFF) | (static_cast<DWORD>(data1) << 8) | (static_cast<DWORD>(data2) << 16);
    SendMidiOutNow(entry.device, message);
    if (status == 0x90 && data2 > 0) {
        const double off = static_cast<double>(entry.tick) + entry.extra;
        pending_.emplace(off, Pending{off, entry.device, 0x80 | chan | (static_cast<DWORD>(data1) << 8)});
    }
}

void TactusCore::RenderParameter(const seqcore::PlayEntry& entry, bool registered)
{
    auto props = trackProps_.find(entry.track);
    if (props != trackProps_.end() && props->second.mute)
        return;
    const DWORD chan = (entry.data >> 16) & 0x0F;
    if (IsMuted(entry.track, registered ? 2 : 3, chan, entry.extra))
        return;
    const DWORD value = entry.data & 0x3FFF;
    const DWORD status = 0xB0 | chan;
    const DWORD numberMsb = registered ? 101 : 99;
    const DWORD numberLsb = registered ? 100 : 98;
    SendMidiOutNow(entry.device, status | (numberMsb << 8) | (static_cast<DWORD>((entry.extra >> 7) & 0x7F) << 16));
    SendMidiOutNow(entry.device, status | (numberLsb << 8) | (static_cast<DWORD>(entry.extra & 0x7F) << 16));
    SendMidiOutNow(entry.device, status | (6u << 8) | ((value >> 7) << 16));
    SendMidiOutNow(entry.device, status | (38u << 8) | ((value & 0x7F) << 16));
}

void TactusCore::Render(const seqcore::PlayEntry& entry)
{
    switch (seqcore::KindOf(entry.data)) {
    case seqcore::kShortMsg:
        RenderShort(entry);
        break;
    case seqcore::kRpn:
        RenderParameter(entry, true);
        break;
    case seqcore::kNrpn:
        RenderParameter(entry, false);
        break;
    case seqcore::kTempo:
        // Under MIDI clock the master's tempo rules; the song's is kept for
        // when the master lets go.
        if ((entry.data & 0x0FFFFFFF) == 0)
            break;
        songTempo_ = entry.data & 0x0FFFFFFF;
        if (!MasterSetsTempo()) {
            clock_.ChangeTempoAt(entry.tick, songTempo_);
            NoteClockPace(entry.tick);
        }
        break;
    case seqcore::kMeter:
        if (entry.data & 0xFF)
            clocksPerBeat_ = static_cast<int>(entry.data & 0xFF);
        if ((entry.data >> 8) & 0xFF)
            beatsPerMeasure_ = static_cast<int>((entry.data >> 8) & 0xFF);
        break;
    case seqcore::kAudioCtrl:
        if (advise_)
            advise_->SetChannelController(static_cast<int>(entry.data & 0x0F), entry.data & 0x00FFFFFF);
        break;
    default:
        // Place holders: the engine sends those events itself.
        break;
    }
}

seqcore::PlayBuffer* TactusCore::CurrentBuffer()
{
    if (!pair_ || pair_->playing == 0)
        return nullptr;
    return pair_->playing == 1 ? buffers_[0] : buffers_[1];
}

// One pass: everything due at 'now' goes out. Returns the counter time of
// the next thing due, TickClock::kNever when nothing is.
int64_t TactusCore::PlayPass(int64_t now)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    if (trace_.IsOn())
        passTrace_.locked = TickClock::Now();
    waitingForEngine_ = false;
    StopWaitingForSilentAudio(now);
    if (!clock_.IsRunning())
        return TickClock::kNever;
    int64_t next = TickClock::kNever;
    for (int guard = 0; guard < 3 * seqcore::kMaxPlayEntries; ++guard) {
        const double tick = clock_.TickAt(now);
        MetronomeUpTo(tick);
        ClockOutUpTo(tick);
        seqcore::PlayBuffer* buffer = playEnabled_ && !awaitingLocate_ ? CurrentBuffer() : nullptr;
        if (!buffer || !buffer->ready) {
            SendPendingUpTo(tick, false);
            // Waiting for the engine to fill the buffer: look again soon,
            // its entries are due already.
            if (buffer) {
                next = std::min(next, now + clock_.Frequency() / 1000);
                waitingForEngine_ = true;
            }
            break;
        }
        if (buffer->corePlayed < buffer->count && buffer->corePlayed < seqcore::kMaxPlayEntries) {
            const seqcore::PlayEntry& entry = buffer->entries[buffer->corePlayed];
            // Note-offs due before this entry go first.
            SendPendingUpTo(std::min<double>(tick, entry.tick), false);
            const int64_t due = clock_.TimeOfTick(entry.tick);
            if (due > now) {
                audioTimeline_.PlayedTo(tick);
                next = std::min(next, due);
                break;
            }
            if (trace_.IsOn()) {
                TimingRecord record = passTrace_;
                record.due = due;
                record.data = entry.data;
                record.sendStart = TickClock::Now();
                Render(entry);
                record.sendEnd = TickClock::Now();
                trace_.Add(record);
            } else {
                Render(entry);
            }
            ++buffer->corePlayed;
            FollowAudioAfterTempoChange();
            continue;
        }
        const int64_t end = clock_.TimeOfTick(buffer->endTick);
        if (end > now) {
            audioTimeline_.PlayedTo(tick);
            SendPendingUpTo(tick, false);
            next = std::min(next, end);
            break;
        }
        // The buffer is done: hand it back and move on to the other one.
        // What it says is read first: once handed back, the engine's pump
        // fills it anew at once (a wrap at the next window's end tick threw
        // the clock a stretch ahead).
        const bool wrap = buffer->loopEnd && loopOn_;
        const int32_t endTick = buffer->endTick;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        buffer->ready = 0;
        pair_->playing = pair_->playing == 1 ? 2 : 1;
        if (wrap) {
            SendPendingUpTo(endTick, false);
            SendPendingUpTo(0, true);
            clock_.JumpAt(endTick, loopStart_);
            audioTimeline_.Wrap(endTick, loopStart_);
            CatchUpWithAudioAfterWrap(now);
            {
                // The input that follows belongs to the next pass: the
                // engine closes its take at the loop end.
                std::lock_guard<std::mutex> input(inputLock_);
                Record(endTick, seqcore::kRecordTakeBoundary);
            }
            const double ticksPerClock = clock_.Timebase() / 24.0;
            const double beatTicks = clocksPerBeat_ * ticksPerClock;
            if (metronomeOn_ && beatTicks > 0) {
                metronomeNextBeat_ = loopStart_ + std::fmod(metronomeNextBeat_ - loopStart_, beatTicks);
                if (metronomeNextBeat_ < loopStart_)
                    metronomeNextBeat_ += beatTicks;
            }
            nextClockOut_ = std::ceil(loopStart_ / ticksPerClock) * ticksPerClock;
        }
    }
    if (!pending_.empty())
        next = std::min(next, clock_.TimeOfTick(pending_.begin()->first));
    if (metronomeOn_ && metronome_.useMidi && metronome_.device)
        next = std::min(next, clock_.TimeOfTick(metronomeNextBeat_));
    if (transmitClock_ && syncOut_)
        next = std::min(next, clock_.TimeOfTick(nextClockOut_));
    return next;
}

void TactusCore::TimerThread()
{
    timeBeginPeriod(1);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    DWORD_PTR processMask = 0, systemMask = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask))
        oneProcessor_ = processMask != 0 && (processMask & (processMask - 1)) == 0;
    while (!stopTimer_) {
        try {
            const LONG mark = sleep_.Mark();
            int64_t now = TickClock::Now();
            passTrace_.passStart = now;
            CheckSyncDropout(now);
            const int64_t next = PlayPass(now);
            WaitForNext(next, mark);
        } catch (...) {
            // An entry that cannot be sent is lost; the clock goes on.
        }
    }
    timeEndPeriod(1);
}

// While something is due the thread never waits on the wake-up event: under
// Wine a timed wait on an event goes through the Wine server, which on a
// loaded machine answers tens of milliseconds late (see TimerSleep). A sleep
// never reaches into the wake margin; the rest is spent watching the
// counter, without giving the processor away (a thread that yields waits
// behind whatever else runs there for a whole time slice).
void TactusCore::WaitForNext(int64_t next, LONG mark)
{
    const int64_t now = TickClock::Now();
    passTrace_.waitStart = now;
    if (next >= TickClock::kNever) {
        passTrace_.waitAskedUs = static_cast<int32_t>(kIdleWaitMs * 1000);
        if (sleep_.CanBeWoken()) {
            passTrace_.waitKind = kTimingWaitSleep;
            sleep_.Sleep(kIdleWaitMs * 1000.0, mark);
        } else {
            passTrace_.waitKind = kTimingWaitEvent;
            WaitForSingleObject(wake_, kIdleWaitMs);
        }
        return;
    }
    const double usPerCount = 1e6 / static_cast<double>(clock_.Frequency());
    const double wait = static_cast<double>(next - now) * usPerCount;
    passTrace_.waitAskedUs = static_cast<int32_t>(std::max(-1.0e9, std::min(wait, 1.0e9)));
    if (waitingForEngine_) {
        // The entries are late already; the engine's thread needs the time.
        passTrace_.waitKind = kTimingWaitSleep;
        sleep_.Sleep(1000.0, mark);
    } else if (wait - wakeMargin_.Us() >= kShortestSleepUs) {
        passTrace_.waitKind = kTimingWaitSleep;
        const double longest = sleep_.CanBeWoken() ? kIdleWaitMs * 1000.0 : kLongestUnwakeableSleepUs;
        const double asked = std::min(wait - wakeMargin_.Us(), longest);
        sleep_.Sleep(asked, mark);
        wakeMargin_.NoteLateness(static_cast<double>(TickClock::Now() - now) * usPerCount - asked);
    } else if (wait > 0) {
        passTrace_.waitKind = kTimingWaitSpin;
        // On one processor the other threads get it while more than the
        // last half millisecond remains; that last stretch is watched.
        const int64_t yieldUntil = next - clock_.Frequency() / 2000;
        while (!stopTimer_ && TickClock::Now() < next) {
            if (oneProcessor_ && TickClock::Now() < yieldUntil)
                SwitchToThread();
            else
                YieldProcessor();
        }
    } else {
        passTrace_.waitKind = kTimingWaitNone;
    }
}

} // namespace tactus
