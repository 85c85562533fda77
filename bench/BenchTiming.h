// The clocks of the benchmarks: one timed run of some work, or the seconds
// one call takes at best. Each measured stretch is also marked for
// bench/callgrind.sh.
#pragma once

#include <algorithm>
#include <chrono>

#include "bench/BenchCount.h"

// Seconds per call of work, the best of several rounds of enough calls to
// run about 50 ms.
template <class Work>
double SecondsPerCall(Work work)
{
    typedef std::chrono::steady_clock Clock;
    // One call on its own, whose instructions callgrind counts.
    BenchCountStart();
    work();
    BenchCountStop();
    int calls = 1;
    for (;;) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < calls; ++i)
            work();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        if (took > 0.05 || calls > (1 << 24))
            break;
        calls *= 2;
    }
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < calls; ++i)
            work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / calls);
    }
    return best;
}

// Milliseconds one run of work takes.
template <class Work>
double TimeMs(Work work)
{
    typedef std::chrono::steady_clock Clock;
    BenchCountStart();
    const Clock::time_point start = Clock::now();
    work();
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    BenchCountStop();
    return took;
}

// Seconds of one run of work (which returns false when it failed), the
// best of rounds runs; -1 when a run failed.
template <class Work>
double BestSecondsOfRuns(int rounds, Work work)
{
    typedef std::chrono::steady_clock Clock;
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        BenchCountStart();
        const Clock::time_point start = Clock::now();
        if (!work())
            return -1.0;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        BenchCountStop();
    }
    return best;
}
