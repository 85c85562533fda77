// Timing error statistics of the playback benchmarks, and Wine's own 1 ms
// multimedia timer measured in the same run for comparison.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct JitterStats {
    double p50, p99, max;
};

inline JitterStats SummariseJitter(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return {0, 0, 0};
    auto at = [&](double q) { return values[static_cast<size_t>(q * (values.size() - 1))]; };
    return {at(0.5), at(0.99), values.back()};
}

// A periodic 1 ms timer that notes the counter at each tick; the errors are
// each interval's distance from 1 ms, in microseconds.
class MultimediaTimerProbe {
public:
    explicit MultimediaTimerProbe(int seconds) { times_.assign(static_cast<size_t>(seconds) * 1000 + 1000, 0); }
    void Start()
    {
        timeBeginPeriod(1);
        timer_ = timeSetEvent(1, 0, &MultimediaTimerProbe::Tick, reinterpret_cast<DWORD_PTR>(this),
                              TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
    }
    void Stop()
    {
        if (timer_)
            timeKillEvent(timer_);
        timer_ = 0;
        timeEndPeriod(1);
    }
    long Ticks() const { return count_; }
    std::vector<double> IntervalErrorsUs() const
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        std::vector<double> errors;
        for (LONG i = 1; i < count_; ++i) {
            const double interval = (times_[i] - times_[i - 1]) * 1.0e6 / frequency.QuadPart;
            errors.push_back(std::fabs(interval - 1000.0));
        }
        return errors;
    }

private:
    static void CALLBACK Tick(UINT, UINT, DWORD_PTR self, DWORD_PTR, DWORD_PTR)
    {
        auto* probe = reinterpret_cast<MultimediaTimerProbe*>(self);
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const LONG i = probe->count_;
        if (i < static_cast<LONG>(probe->times_.size())) {
            probe->times_[i] = now.QuadPart;
            probe->count_ = i + 1;
        }
    }

    std::vector<int64_t> times_;
    volatile LONG count_ = 0;
    MMRESULT timer_ = 0;
};
