// The core's song clock: the tick being played, computed from the
// high-resolution counter, the tempo, the timebase and the tempo ratio. The
// clock keeps an anchor (a tick and the counter value at which it plays);
// tempo changes and loop wraps move the anchor to the exact time of their
// tick, so late timer wake-ups never add up.
#pragma once

#include <cstdint>

namespace tactus {

class TickClock {
public:
    TickClock();

    static int64_t Now();
    int64_t Frequency() const { return frequency_; }

    void SetTimebase(int ppq);
    int Timebase() const { return ppq_; }
    // Hundredths of a beat per minute; takes effect at the tick playing now.
    void SetTempo(uint32_t tempo);
    uint32_t Tempo() const { return tempo_; }
    // 64 is normal speed; 32 half, 128 double (0 counts as 64).
    void SetRatio(int ratio);

    // Stopped: the clock stands at tick. Running: it runs from tick now.
    void Locate(double tick);
    void Run(int64_t now);
    void Stop(int64_t now);
    bool IsRunning() const { return running_; }

    // Never beyond the limit (see Follow), and never before the anchor:
    // before the anchor's time (a hold) the clock stands at its tick.
    double TickAt(int64_t time) const;
    // kNever for a tick beyond the limit: it plays only once the master has
    // moved the limit past it.
    int64_t TimeOfTick(double tick) const;
    static const int64_t kNever = INT64_MAX / 4;
    // A tempo change at tick (which has come or is coming): the anchor moves
    // to that tick's time under the old tempo.
    void ChangeTempoAt(double tick, uint32_t tempo);
    // A loop wrap: tick 'to' plays at the time tick 'from' would have.
    void JumpAt(double from, double to);
    // The clock stands at tick until the time 'until', then runs on from
    // it: it waits there without ever going back.
    void HoldAt(double tick, int64_t until);
    // The ticks the clock plays in a microsecond at its pace (tempo,
    // timebase and ratio).
    double TicksPerMicrosecond() const;

    // Following an external master: the clock plays tick at 'now' and runs
    // on at its tempo, but no further than limit (the tick the master's next
    // message stands for), so it never runs ahead of the master. Locate
    // lifts the limit.
    void Follow(double tick, int64_t now, double limit);
    bool IsLimited() const;
    // Song ticks per second at the tempo and timebase, without the ratio.
    double TicksPerSecond() const;

private:
    double TicksPerCount() const;

    int64_t frequency_;
    int ppq_ = 120;
    uint32_t tempo_ = 12000;
    int ratio_ = 64;
    bool running_ = false;
    double anchorTick_ = 0;
    int64_t anchorTime_ = 0;
    double limit_;
};

} // namespace tactus
