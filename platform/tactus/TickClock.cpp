/*
 * Song position is a straight line through the anchor, its slope set by tempo, timebase and ratio.
 * Setters for these read the current tick under the old slope and anchor there first, so the tick
 * never leaps; scheduled changes anchor at a given tick's time instead. Nothing here locks, so
 * threads sharing a clock must serialise their calls.
 */
#include "platform/tactus/TickClock.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tactus {

TickClock::TickClock() : limit_(std::numeric_limits<double>::infinity())
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    frequency_ = frequency.QuadPart;
}

int64_t TickClock::Now()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

double TickClock::TicksPerCount() const
{
    // Tempo 12000 is 2 beats a second; at 120 ppq and ratio 64 that makes 240 ticks a second.
    const double beatsPerSecond = tempo_ / 100.0 / 60.0;
    return beatsPerSecond * ppq_ * (ratio_ / 64.0) / static_cast<double>(frequency_);
}

double TickClock::TicksPerMicrosecond() const
{
    return tempo_ / 100.0 / 60.0 * ppq_ * (ratio_ / 64.0) / 1000000.0;
}

void TickClock::SetTimebase(int ppq)
{
    if (ppq <= 0)
        return;
    const int64_t now = Now();
    // Read before ppq_ changes. The tick number is kept, not the beat: tick 240 is beat 2 at 120
    // ppq but half a beat at 480.
    const double tick = TickAt(now);
    ppq_ = ppq;
    anchorTick_ = tick;
    anchorTime_ = now;
}

void TickClock::SetTempo(uint32_t tempo)
{
    if (tempo == 0)
        return;
    const int64_t now = Now();
    anchorTick_ = TickAt(now);
    anchorTime_ = now;
    tempo_ = tempo;
}

void TickClock::SetRatio(int ratio)
{
    const int64_t now = Now();
    anchorTick_ = TickAt(now);
    anchorTime_ = now;
    ratio_ = ratio > 0 ? ratio : 64;
}

void TickClock::Locate(double tick)
{
    anchorTick_ = tick;
    anchorTime_ = Now();
    limit_ = std::numeric_limits<double>::infinity();
}

void TickClock::Run(int64_t now)
{
    // Re-anchoring the time alone while running would throw the clock back to the old anchor tick.
    if (running_)
        return;
    anchorTime_ = now;
    running_ = true;
}

void TickClock::Stop(int64_t now)
{
    if (!running_)
        return;
    anchorTick_ = TickAt(now);
    anchorTime_ = now;
    running_ = false;
}

double TickClock::TickAt(int64_t time) const
{
    if (!running_)
        return anchorTick_;
    return std::min(limit_, anchorTick_ + static_cast<double>(std::max<int64_t>(0, time - anchorTime_)) * TicksPerCount());
}

int64_t TickClock::TimeOfTick(double tick) const
{
    if (tick > limit_)
        return kNever;
    return anchorTime_ + static_cast<int64_t>(std::llround((tick - anchorTick_) / TicksPerCount()));
}

void TickClock::ChangeTempoAt(double tick, uint32_t tempo)
{
    if (tempo == 0)
        return;
    // Must come first, as it needs the old anchor and tempo.
    anchorTime_ = TimeOfTick(tick);
    anchorTick_ = tick;
    tempo_ = tempo;
}

void TickClock::JumpAt(double from, double to)
{
    // Looping 1920 to 0, a wake-up 10 ms late at 240 ticks a second reads 2.4, not 0.
    anchorTime_ = TimeOfTick(from);
    anchorTick_ = to;
}

void TickClock::HoldAt(double tick, int64_t until)
{
    anchorTick_ = tick;
    anchorTime_ = until;
}

void TickClock::Follow(double tick, int64_t now, double limit)
{
    anchorTick_ = tick;
    anchorTime_ = now;
    limit_ = limit;
    running_ = true;
}

bool TickClock::IsLimited() const
{
    return limit_ != std::numeric_limits<double>::infinity();
}

double TickClock::TicksPerSecond() const
{
    return tempo_ / 100.0 / 60.0 * ppq_;
}

} // namespace tactus
