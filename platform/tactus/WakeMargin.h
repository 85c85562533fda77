// How long before an entry's time the timer thread stops sleeping and
// watches the counter instead: the recent worst lateness of its sleeps, plus
// a reserve. It rises at once to a later sleep and falls back slowly, so one
// late sleep widens it for a while. A sleep later than the ceiling (the
// thread kept off the processor) is not followed further: spinning through
// such stalls would cost more than it saves. It never falls below a
// millisecond: where the thread's priority counts for nothing (under Wine),
// a wake-up waits for whatever else runs on the processor, often for most
// of a millisecond.
#pragma once

#include <algorithm>

namespace tactus {

class WakeMargin {
public:
    static constexpr double kFloorUs = 1000.0;
    static constexpr double kCeilingUs = 2500.0;
    static constexpr double kReserveUs = 150.0;
    // Until the sleeps have shown how late they end: long enough for a
    // 1 ms timer's sleep, which may end a whole period late.
    static constexpr double kStartUs = 1500.0;

    double Us() const { return std::min(kCeilingUs, std::max(kFloorUs, peak_ + kReserveUs)); }

    // A sleep ended this many microseconds after the time asked for.
    void NoteLateness(double us)
    {
        us = std::min(kCeilingUs, std::max(0.0, us));
        if (us > peak_)
            peak_ = us;
        else
            peak_ -= (peak_ - us) / 64.0;
    }

private:
    double peak_ = kStartUs - kReserveUs;
};

} // namespace tactus
