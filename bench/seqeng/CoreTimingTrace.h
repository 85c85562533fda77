// The sequencer core's timing trace in a benchmark: which play entries went
// out late, and what the core's timer thread was doing (its wait before the
// pass, the wait for the core's state, the sends before the entry in the
// same pass, the entry's own send). A core without the trace exports gives
// no report.
#pragma once

#include "bench/BenchJitter.h"
#include "platform/tactus/TimingTrace.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

class CoreTimingTrace {
public:
    explicit CoreTimingTrace(long capacity) : records_(static_cast<size_t>(capacity))
    {
        HMODULE core = GetModuleHandleA("Tactus32.DLL");
        if (core) {
            start_ = reinterpret_cast<TactusStartTimingTraceProc>(
                reinterpret_cast<void*>(GetProcAddress(core, "TactusStartTimingTrace")));
            stop_ = reinterpret_cast<TactusStopTimingTraceProc>(
                reinterpret_cast<void*>(GetProcAddress(core, "TactusStopTimingTrace")));
        }
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        usPerCount_ = 1.0e6 / frequency.QuadPart;
    }
    bool Available() const { return start_ && stop_; }
    // The counter value of the song's start, from which times are printed.
    void SetOrigin(int64_t origin) { origin_ = origin; }
    void Start()
    {
        if (Available())
            start_(records_.data(), static_cast<long>(records_.size()));
    }
    void Stop()
    {
        if (Available())
            records_.resize(static_cast<size_t>(std::max(0L, stop_())));
    }

    // Lateness of every traced entry, and the latest ones taken apart.
    void Print(int worst) const
    {
        if (!Available()) {
            std::printf("core timing trace: not offered by this core\n");
            return;
        }
        std::vector<double> late;
        long cause[5] = {};
        const char* causeNames[5] = {"woke late after an event wait", "woke late after a sleep",
                                     "late out of a spin", "waited for the core's state", "sends before it"};
        for (const tactus::TimingRecord& r : records_) {
            late.push_back(Us(r.sendStart - r.due));
            if (Us(r.sendStart - r.due) > 500)
                ++cause[Cause(r)];
        }
        const JitterStats stats = SummariseJitter(late);
        std::printf("core send lateness (us): p50 %.0f  p99 %.0f  max %.0f  (%zu entries)\n", stats.p50, stats.p99,
                    stats.max, records_.size());
        std::printf("entries later than 0.5 ms by cause:");
        for (int i = 0; i < 5; ++i)
            std::printf("  %s %ld%s", causeNames[i], cause[i], i < 4 ? ";" : "\n");
        std::vector<const tactus::TimingRecord*> order;
        for (const tactus::TimingRecord& r : records_)
            order.push_back(&r);
        std::sort(order.begin(), order.end(), [](const tactus::TimingRecord* a, const tactus::TimingRecord* b) {
            return a->sendStart - a->due > b->sendStart - b->due;
        });
        std::printf("latest entries (us): at s | late | wait kind, asked, took | woke after due | state | sends "
                    "before | send\n");
        const char* kinds[4] = {"none", "event", "sleep", "spin"};
        for (int i = 0; i < worst && i < static_cast<int>(order.size()); ++i) {
            const tactus::TimingRecord& r = *order[static_cast<size_t>(i)];
            std::printf("  %7.3f | %6.0f | %-5s %6d %6.0f | %6.0f | %5.0f | %6.0f | %5.0f\n",
                        Us(r.due - origin_) / 1e6, Us(r.sendStart - r.due), kinds[r.waitKind & 3], r.waitAskedUs,
                        Us(r.passStart - r.waitStart), Us(r.passStart - r.due), Us(r.locked - r.passStart),
                        Us(r.sendStart - std::max(r.locked, r.due)), Us(r.sendEnd - r.sendStart));
        }
    }

private:
    double Us(int64_t counts) const { return counts * usPerCount_; }
    // The largest share of one entry's lateness.
    int Cause(const tactus::TimingRecord& r) const
    {
        const double woke = Us(r.passStart - r.due);
        const double state = Us(r.locked - r.passStart);
        const double sends = Us(r.sendStart - std::max(r.locked, r.due));
        if (woke >= state && woke >= sends)
            return r.waitKind == tactus::kTimingWaitEvent ? 0 : r.waitKind == tactus::kTimingWaitSpin ? 2 : 1;
        return state >= sends ? 3 : 4;
    }

    std::vector<tactus::TimingRecord> records_;
    TactusStartTimingTraceProc start_ = nullptr;
    TactusStopTimingTraceProc stop_ = nullptr;
    double usPerCount_ = 0;
    int64_t origin_ = 0;
};
