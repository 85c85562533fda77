// Following an external master: MIDI clock (with start, continue, stop and
// song position) and MIDI time code. RunClock on a master's clock arms the
// song clock: it stands at its tick until the master runs, then every
// message of the master sets the song position, and between two messages
// the clock runs on no further than the tick the next message stands for.
// Under MIDI clock the clock runs at the master's tempo, taken from the
// spacing of its clocks; under time code at the song's own tempo. Time code
// that stops arriving stops the clock and tells the engine the master has
// stopped; so does MIDI clock that stops arriving. Time code that jumps
// makes the clock chase the new time.
#include "platform/tactus/TactusCore.h"

#include <cmath>
#include <cstdlib>

namespace tactus {

namespace {

// The frames a chase looks ahead of the incoming time, so that the engine
// has located to the chased position before the master reaches it.
const int kChaseLeadFrames = 2;
// Time code or MIDI clock missing for a second means the master has
// stopped: shorter gaps are bridged, as a loaded machine may deliver the
// messages in bursts.
const double kDropoutSeconds = 1.0;
// A full time more than this many quarter frames away from the time being
// followed means the master has jumped: the clock chases the new time
// rather than go on stepping from the old one.
const long kJumpQuarterFrames = 8;
// The latest clocks the master's tempo is averaged over, and a gap after
// which earlier clocks no longer count (the master paused).
const size_t kTempoClocks = 13;
const double kTempoGapSeconds = 1.0;

long FloorDiv(long value, long divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

void TactusCore::SetSyncFlags(bool running, bool stopped)
{
    std::lock_guard<std::mutex> hold(inputLock_);
    syncRunning_ = running;
    syncStopped_ = stopped;
}

void TactusCore::ArmSlave(long tick)
{
    slaveArmed_ = true;
    following_ = false;
    masterTick_ = tick;
    clockBase_ = tick;
    clocksSinceStart_ = 0;
    clockArrivals_.clear();
    lastClock_ = 0;
    lastTimeCode_ = 0;
    chaseSet_ = false;
    // A master's clock plays the song at its own speed.
    clock_.SetRatio(64);
    // A MIDI clock master that has started already is followed from its
    // next clock; time code runs the song only once the chase is done.
    bool running;
    {
        std::lock_guard<std::mutex> hold(inputLock_);
        running = syncRunning_;
    }
    SetSyncFlags(clockSource_ == 1 && running, false);
}

void TactusCore::LocateSlave(long tick)
{
    // The engine located to the position the master announced: the
    // master's next clock plays it.
    if (slaveArmed_ && !following_)
        clockBase_ = tick;
}

void TactusCore::DisarmSlave()
{
    const bool masterTempo = MasterSetsTempo();
    slaveArmed_ = false;
    following_ = false;
    chaseSet_ = false;
    clockArrivals_.clear();
    if (masterTempo)
        clock_.SetTempo(songTempo_);
}

bool TactusCore::MasterSetsTempo() const
{
    return clockSource_ == 1 && following_ && clockArrivals_.size() >= 2;
}

double TactusCore::TicksPerQuarterFrame() const
{
    const double fps = smpte_.dropFrame ? 30000.0 / 1001.0 : smpte_.framesPerSecond > 0 ? smpte_.framesPerSecond : 30;
    return clock_.TicksPerSecond() / (4 * fps);
}

void TactusCore::OnSyncInput(DWORD message)
{
    const int64_t now = TickClock::Now();
    long chaseFrame = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(stateLock_);
        if (clockSource_ == 1) {
            OnMidiClockInput(message, now);
            return;
        }
        if (clockSource_ != 2 || (message & 0xFF) != 0xF1 || !OnTimeCodeInput(message, now))
            return;
        chaseAsked_ = true;
        chaseFrame = FloorDiv(quarterFrames_, 4) + kChaseLeadFrames;
    }
    ChaseTimeCode(chaseFrame);
}

void TactusCore::OnSyncSysexInput(const uint8_t* bytes, size_t count)
{
    const int64_t now = TickClock::Now();
    long chaseFrame = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(stateLock_);
        if (!OnFullFrameInput(bytes, count, now))
            return;
        chaseAsked_ = true;
        chaseFrame = FloorDiv(quarterFrames_, 4) + kChaseLeadFrames;
    }
    ChaseTimeCode(chaseFrame);
}

void TactusCore::OnMidiClockInput(DWORD message, int64_t now)
{
    const int ppq = clock_.Timebase();
    switch (message & 0xFF) {
    case 0xF2: {  // song position: sixteenth notes
        const long sixteenths = static_cast<long>(((message >> 8) & 0x7F) | (((message >> 16) & 0x7F) << 7));
        clockBase_ = sixteenths * ppq / 4;
        std::lock_guard<std::mutex> hold(inputLock_);
        syncPosition_ = clockBase_;
        syncPositionAnnounced_ = true;
        break;
    }
    case 0xFA:  // start: from the song's beginning at the next clock
        clockBase_ = 0;
        clocksSinceStart_ = 0;
        clockArrivals_.clear();
        {
            std::lock_guard<std::mutex> hold(inputLock_);
            syncPosition_ = 0;
            syncPositionAnnounced_ = true;
        }
        SetSyncFlags(true, false);
        break;
    case 0xFB:  // continue: from the song position at the next clock
        clocksSinceStart_ = 0;
        clockArrivals_.clear();
        SetSyncFlags(true, false);
        break;
    case 0xFC:  // stop: the clock stands where the master left it
        SetSyncFlags(false, true);
        if (following_) {
            clock_.Stop(now);
            SendPendingUpTo(0, true);
        }
        DisarmSlave();
        break;
    case 0xF8: {
        bool running;
        {
            std::lock_guard<std::mutex> hold(inputLock_);
            running = syncRunning_;
        }
        if (!slaveArmed_ || !running)
            break;
        if (!clockArrivals_.empty()
            && static_cast<double>(now - clockArrivals_.back()) > kTempoGapSeconds * clock_.Frequency())
            clockArrivals_.clear();
        clockArrivals_.push_back(now);
        if (clockArrivals_.size() > kTempoClocks)
            clockArrivals_.pop_front();
        lastClock_ = now;
        const double ticksPerClock = ppq / 24.0;
        masterTick_ = clockBase_ + clocksSinceStart_ * ticksPerClock;
        ++clocksSinceStart_;
        following_ = true;
        if (clockArrivals_.size() >= 2) {
            // Hundredths of a beat per minute: 24 clocks a beat.
            const double seconds = static_cast<double>(clockArrivals_.back() - clockArrivals_.front())
                                   / static_cast<double>(clockArrivals_.size() - 1) / clock_.Frequency();
            const double tempo = seconds > 0 ? 6000.0 / (24.0 * seconds) : 0;
            if (tempo >= 1 && tempo < 0x0FFFFFFF)
                clock_.SetTempo(static_cast<uint32_t>(std::lround(tempo)));
        }
        clock_.Follow(masterTick_, now, masterTick_ + ticksPerClock);
        WakeTimer();
        break;
    }
    default:
        break;
    }
}

bool TactusCore::OnTimeCodeInput(DWORD message, int64_t now)
{
    // Eight pieces make a time, piece 0 first; the time is that of piece 0,
    // and between full times each piece is a quarter frame more.
    const unsigned piece = (message >> 12) & 0x07;
    mtcPieces_[piece] = static_cast<uint8_t>((message >> 8) & 0x0F);
    lastTimeCode_ = now;
    mtcPiecesInOrder_ = piece == 0 ? 1 : mtcPiecesInOrder_ == static_cast<int>(piece) ? mtcPiecesInOrder_ + 1 : 0;
    if (timeCodeKnown_)
        ++quarterFrames_;
    bool fullTime = false;
    if (piece == 7 && mtcPiecesInOrder_ == 8) {
        const long frames = mtcPieces_[0] | ((mtcPieces_[1] & 0x01) << 4);
        const long seconds = mtcPieces_[2] | ((mtcPieces_[3] & 0x03) << 4);
        const long minutes = mtcPieces_[4] | ((mtcPieces_[5] & 0x03) << 4);
        const long hours = mtcPieces_[6] | ((mtcPieces_[7] & 0x01) << 4);
        TakeFullTime(FrameOfTime(hours, minutes, seconds, frames) * 4 + 7, now);
        fullTime = true;
    }
    if (!slaveArmed_ || !timeCodeKnown_)
        return false;
    if (following_ || (chaseSet_ && quarterFrames_ >= chaseQuarterFrames_)) {
        FollowTimeCode(now);
        return false;
    }
    return fullTime && !chaseSet_ && !chaseAsked_;
}

long TactusCore::FrameOfTime(long hours, long minutes, long seconds, long frames) const
{
    const long fps = smpte_.framesPerSecond > 0 ? smpte_.framesPerSecond : 30;
    const long totalMinutes = hours * 60 + minutes;
    long count = (totalMinutes * 60 + seconds) * fps + frames;
    long day = 24L * 60 * 60 * fps;
    if (smpte_.dropFrame) {
        // Labels 00 and 01 are skipped at every minute not a multiple of
        // ten.
        count -= 2 * (totalMinutes - totalMinutes / 10);
        day -= 2 * (24 * 60 - 24 * 6);
    }
    // The last hour before midnight counts as before zero.
    if (hours == 23)
        count -= day;
    return count;
}

void TactusCore::TakeFullTime(long quarterFrames, int64_t now)
{
    if (timeCodeKnown_ && std::labs(quarterFrames - quarterFrames_) > kJumpQuarterFrames)
        RestartChase(now);
    quarterFrames_ = quarterFrames;
    timeCodeKnown_ = true;
}

bool TactusCore::OnFullFrameInput(const uint8_t* bytes, size_t count, int64_t now)
{
    // F0 7F device 01 01 hh mm ss ff F7: the master's time, sent when it
    // locates; its quarter frames go on from that frame.
    if (count != 10 || bytes[0] != 0xF0 || bytes[1] != 0x7F || bytes[3] != 0x01 || bytes[4] != 0x01
        || bytes[9] != 0xF7)
        return false;
    if (clockSource_ != 2)
        return false;
    lastTimeCode_ = now;
    mtcPiecesInOrder_ = 0;
    TakeFullTime(FrameOfTime(bytes[5] & 0x1F, bytes[6] & 0x3F, bytes[7] & 0x3F, bytes[8] & 0x1F) * 4, now);
    if (!slaveArmed_)
        return false;
    if (following_ || (chaseSet_ && quarterFrames_ >= chaseQuarterFrames_))
        return false;
    return !chaseSet_ && !chaseAsked_;
}

void TactusCore::RestartChase(int64_t now)
{
    // The master jumped: the clock stands where the old time left it and
    // waits, as at the start of the code, for the chase to the new time.
    if (!slaveArmed_ || (!following_ && !chaseSet_))
        return;
    if (following_) {
        clock_.Stop(now);
        SendPendingUpTo(0, true);
    }
    following_ = false;
    chaseSet_ = false;
    // What the buffers hold was cooked for the old time: nothing of it
    // plays until the engine has located to the new one.
    awaitingLocate_ = true;
    SetSyncFlags(false, false);
}

void TactusCore::ChaseTimeCode(long frame)
{
    // The engine turns the frame into a song time on a sixteenth note and
    // gives back that time's frame. Called with none of the core's locks
    // held: the engine takes its own.
    long tick = 0;
    bool translated = false;
    {
        std::lock_guard<std::mutex> block(callbackLock_);
        SeqCoreCallback callback;
        long* exchange;
        {
            std::lock_guard<std::recursive_mutex> hold(stateLock_);
            callback = callback_;
            exchange = callbackBlock_;
        }
        if (callback && exchange) {
            exchange[0] = frame;
            exchange[1] = 0;
            callback(1, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(&exchange[0])),
                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(&exchange[1])));
            frame = exchange[0];
            tick = exchange[1];
            translated = true;
        }
    }
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    chaseAsked_ = false;
    if (!slaveArmed_ || following_ || chaseSet_)
        return;
    // Without the engine's help the clock starts where it stands.
    if (!translated)
        tick = runTick_;
    chaseSet_ = true;
    chaseTick_ = tick;
    chaseQuarterFrames_ = frame * 4;
    {
        std::lock_guard<std::mutex> input(inputLock_);
        syncPosition_ = tick;
        syncPositionAnnounced_ = true;
    }
    if (quarterFrames_ >= chaseQuarterFrames_)
        FollowTimeCode(TickClock::Now());
}

void TactusCore::FollowTimeCode(int64_t now)
{
    const double step = TicksPerQuarterFrame();
    if (!following_) {
        // The chased position is reached: the song runs from here.
        masterTick_ = chaseTick_ + (quarterFrames_ - chaseQuarterFrames_) * step;
        following_ = true;
        SetSyncFlags(true, false);
    } else {
        masterTick_ += step;
    }
    clock_.Follow(masterTick_, now, masterTick_ + step);
    WakeTimer();
}

void TactusCore::CheckSyncDropout(int64_t now)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    if (!slaveArmed_)
        return;
    // Time code is watched from its first quarter frame, MIDI clock once the
    // song runs on it (a master may wait between its start and first clock).
    int64_t last = 0;
    if (clockSource_ == 2)
        last = lastTimeCode_;
    else if (clockSource_ == 1 && following_)
        last = lastClock_;
    if (last == 0 || static_cast<double>(now - last) <= kDropoutSeconds * clock_.Frequency())
        return;
    // The master has stopped: the clock stands where its last message left
    // it.
    clock_.Stop(now);
    SendPendingUpTo(0, true);
    DisarmSlave();
    SetSyncFlags(false, true);
}

} // namespace tactus
