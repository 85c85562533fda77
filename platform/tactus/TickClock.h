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

    double TickAt(int64_t time) const;
    int64_t TimeOfTick(double tick) const;
    // A tempo change at tick (which has come or is coming): the anchor moves
    // to that tick's time under the old tempo.
    void ChangeTempoAt(double tick, uint32_t tempo);
    // A loop wrap: tick 'to' plays at the time tick 'from' would have.
    void JumpAt(double from, double to);

private:
    double TicksPerCount() const;

    int64_t frequency_;
    int ppq_ = 120;
    uint32_t tempo_ = 12000;
    int ratio_ = 64;
    bool running_ = false;
    double anchorTick_ = 0;
    int64_t anchorTime_ = 0;
};

} // namespace tactus
