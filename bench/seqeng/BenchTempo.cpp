// Times the tempo map's tick-to-sample conversions (and back) on a map with
// 1,000 tempo changes per second of music, first alone and then while
// another thread edits the same map 1,000 times a second, as the main
// program does to the playing song. Usage: bench_tempo [seconds of music]
// (default 60). Build it optimised for meaningful numbers.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "seqeng/model/maps/SeqTimeHost.h"
#include "seqeng/model/maps/TempoMap.h"

namespace
{
typedef std::chrono::steady_clock Clock;

volatile long g_sink;

// The least a song must answer: PPQ 480, no notifications.
class BenchSong : public ISeqTimeHost
{
public:
    int GetPPQ() const override { return 480; }
    CTempoMap* GetTempoMap() const override { return nullptr; }
    CMeterMap* GetMeterMap() const override { return nullptr; }
    void OnTempoMapRecalculated(CTempoMap*) override {}
    void OnTempoChanged(CTempoMap*, int) override {}
    void OnTempoRatioChanged(CTempoMap*, int) override {}
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Tempos between 50 and 200 BPM, 125 BPM on average, which at PPQ 480 is
// 1,000 ticks a second: one change a tick is 1,000 changes a second.
int tempoFor(int i)
{
    return 5000 + (i * 7919) % 15000;
}

struct ConvertResult
{
    long conversions;
    double ms;
    double worstUs;
};

// Converts ticks spread over the map to samples and back until stop is set
// or count conversions are done. The times include reading the clock twice
// a round, which the worst case needs.
ConvertResult convert(const CTempoMap* map, long lastTick, long count, const std::atomic<bool>* stop)
{
    ConvertResult r = {0, 0.0, 0.0};
    const Clock::time_point start = Clock::now();
    long tick = 0;
    while ((count == 0 || r.conversions < count) && !(stop && stop->load(std::memory_order_relaxed)))
    {
        const Clock::time_point one = Clock::now();
        const long sample = map->Tick2Sample(tick, 48000);
        g_sink = map->Sample2Tick(sample, 48000);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - one).count();
        if (us > r.worstUs)
            r.worstUs = us;
        r.conversions += 2;
        tick = (tick + 7919) % lastTick;
    }
    r.ms = msSince(start);
    return r;
}
}

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    if (seconds < 1)
    {
        std::fprintf(stderr, "usage: bench_tempo [seconds of music, 1 or more]\n");
        return 1;
    }
    BenchSong song;
    CTempoMap* map = CTempoMap::Create(&song);
    if (!map)
        return 1;

    // Build the map by appending, each change resizing the array exactly.
    const int changes = seconds * 1000;
    Clock::time_point start = Clock::now();
    long tick = 0;
    for (int i = 1; i <= changes; ++i)
    {
        ++tick;
        map->Add(CTempo(tick, tempoFor(i)));
    }
    const double buildMs = msSince(start);
    const long lastTick = tick;
    std::printf("map: %d tempo changes over %ld ticks (%d s of music), built in %.1f ms (%.2f us per Add)\n",
                map->GetLength(), lastTick, seconds, buildMs, buildMs * 1000.0 / changes);
    std::printf("last tick is sample %ld at 48 kHz\n", map->Tick2Sample(lastTick, 48000));

    // Conversions alone.
    ConvertResult alone = convert(map, lastTick, 2000000, nullptr);
    std::printf("alone:      %ld conversions in %.1f ms: %.1f ns each, worst %.1f us\n", alone.conversions,
                alone.ms, alone.ms * 1e6 / alone.conversions, alone.worstUs);

    // Conversions while another thread makes 1,000 tempo edits a second.
    // Each edit moves the array (an insertion near the start) and recounts
    // every change after it.
    std::atomic<bool> stop(false);
    ConvertResult edited = {0, 0.0, 0.0};
    std::thread reader([&] { edited = convert(map, lastTick, 0, &stop); });
    long edits = 0;
    start = Clock::now();
    const int runMs = 2000;
    while (msSince(start) < runMs)
    {
        // Pace the edits to one a millisecond on average.
        while (edits > msSince(start))
            std::this_thread::yield();
        if (edits % 2 == 0)
            map->Add(CTempo(1 + (edits % 50) * 2 + 1, 12000));
        else
            map->RemoveAt(map->IndexForTime(1 + ((edits - 1) % 50) * 2 + 1));
        ++edits;
    }
    stop = true;
    reader.join();
    const double editMs = msSince(start);
    std::printf("with edits: %ld conversions in %.1f ms: %.1f ns each, worst %.1f us; %ld edits (%.0f a second)\n",
                edited.conversions, edited.ms, edited.ms * 1e6 / edited.conversions, edited.worstUs, edits,
                edits * 1000.0 / editMs);

    CTempoMap::Destroy(map);
    return 0;
}
