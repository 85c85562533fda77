// Times event streams beside a std::vector of the same 8-byte records doing
// the same work: appending 1,000,000 events, and 100,000 inserts at random
// times (each placed by a time search, as an edit places it); then a
// sequential walk of the merged view over 64 tracks, forwards and backwards.
// Usage: bench_streams [events] (1000000 by default; the inserts are a tenth
// of it, the merged walk 64 tracks of a 500th). Build it optimised
// (RelWithDebInfo or Release).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/BenchCount.h"
#include "util/containers/TypedDict.h"
#include "seqeng/model/streams/MultiStream.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamHost.h"

namespace
{
typedef std::chrono::steady_clock Clock;

volatile long g_sink;

// The record the vector holds: the event's two words.
#pragma pack(push, 1)
struct Record
{
    uint32_t kindTime;
    uint32_t data;
};
#pragma pack(pop)
static_assert(sizeof(Record) == 8, "an 8-byte record");

template <class Work>
double TimeMs(Work work)
{
    BenchCountStart();
    const Clock::time_point start = Clock::now();
    work();
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    BenchCountStop();
    return took;
}

void Report(const char* what, int n, double ours, double standard)
{
    BenchCountReport();
    std::printf("%-30s %9d %12.3f %12.3f %8.2f\n", what, n, ours, standard, standard > 0.0 ? ours / standard : 0.0);
}

// A bench track: the stream list the host table hands out.
struct BenchTrack
{
    CStreamPtrArray streams{128, 0};
};

void InstallHost()
{
    StreamHostServices host = {};
    host.GetStreams = [](CTrack* t) { return &reinterpret_cast<BenchTrack*>(t)->streams; };
    SetStreamHostServices(&host);
}

CEvent NoteAt(long time)
{
    CEvent e(CEvent::Note);
    e.SetTime(time);
    return e;
}

Record RecordAt(uint32_t time)
{
    return Record{(time << 8) | 0x90u, 0x0078403Cu};
}

void BenchAppend(int n)
{
    CStream* stream = CStream::Create(nullptr, 1, CStream::RecordTake);
    const double ours = TimeMs([&] {
        for (int i = 0; i < n; ++i)
            stream->Append(NoteAt(i));
    });
    std::vector<Record> records;
    const double standard = TimeMs([&] {
        for (int i = 0; i < n; ++i)
            records.push_back(RecordAt(static_cast<uint32_t>(i)));
    });
    g_sink = stream->GetLength() + static_cast<long>(records.size());
    Report("append", n, ours, standard);
    CStream::Destroy(stream);
}

void BenchRandomInsert(int n)
{
    std::mt19937 random(12345);
    std::vector<long> times(n);
    for (long& t : times)
        t = static_cast<long>(random() % 10000000);

    CStream* stream = CStream::Create(nullptr, 1, CStream::RecordTake);
    stream->Append(NoteAt(0));
    const double ours = TimeMs([&] {
        for (long t : times)
            stream->InsertAt(stream->IndexForTimeGE(t), NoteAt(t));
    });
    std::vector<Record> records;
    records.push_back(RecordAt(0));
    const double standard = TimeMs([&] {
        for (long t : times)
        {
            const Record r = RecordAt(static_cast<uint32_t>(t));
            auto at = std::lower_bound(records.begin(), records.end(), r,
                                       [](const Record& a, const Record& b) { return (a.kindTime >> 8) < (b.kindTime >> 8); });
            records.insert(at, r);
        }
    });
    g_sink = stream->GetLength() + static_cast<long>(records.size());
    Report("insert at random time", n, ours, standard);
    CStream::Destroy(stream);
}

void BenchMergedWalk(int nTracks, int eventsPerTrack)
{
    std::vector<BenchTrack> tracks(nTracks);
    CDict<int, CTrack*> dict;
    std::mt19937 random(777);
    std::vector<Record> all;
    for (int t = 0; t < nTracks; ++t)
    {
        dict.Add(t + 1, reinterpret_cast<CTrack*>(&tracks[t]));
        CStream* s = CStream::Create(reinterpret_cast<CTrack*>(&tracks[t]), eventsPerTrack, CStream::RecordInTrack);
        long time = static_cast<long>(random() % 100);
        for (int i = 0; i < eventsPerTrack; ++i)
        {
            s->Append(NoteAt(time));
            all.push_back(RecordAt(static_cast<uint32_t>(time)));
            time += static_cast<long>(random() % 60);
        }
    }
    CMultiStream view(dict);
    view.Rebuild(0);
    const int length = view.GetLength();
    long sum = 0;
    const double forwards = TimeMs([&] {
        for (int n = 0; n < length; ++n)
        {
            long time;
            view.GetRefAt(n, &time);
            sum += time;
        }
    });
    const double backwards = TimeMs([&] {
        for (int n = length - 1; n >= 0; --n)
        {
            long time;
            view.GetRefAt(n, &time);
            sum -= time;
        }
    });
    // The standard side: the same events merged into one sorted vector, then
    // walked (the cost a copy-based view would pay on each rebuild).
    const double standard = TimeMs([&] {
        std::vector<Record> merged(all);
        std::stable_sort(merged.begin(), merged.end(),
                         [](const Record& a, const Record& b) { return (a.kindTime >> 8) < (b.kindTime >> 8); });
        for (const Record& r : merged)
            sum += r.kindTime >> 8;
    });
    g_sink = sum;
    Report("merged walk forwards (64 trk)", length, forwards, standard);
    Report("merged walk backwards", length, backwards, standard);
    for (BenchTrack& t : tracks)
        while (!t.streams.IsEmpty())
            CStream::Destroy(t.streams.GetAt(t.streams.GetCount() - 1));
}
}

int main(int argc, char** argv)
{
    // The appended events; the other measurements scale with it.
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (n < 1000 || n > 10000000) {
        std::fprintf(stderr, "usage: bench_streams [events 1000..10000000]\n");
        return 2;
    }
    InstallHost();
    std::printf("%-30s %9s %12s %12s %8s\n", "operation", "events", "stream ms", "vector ms", "ratio");
    BenchAppend(n);
    BenchRandomInsert(n / 10);
    BenchMergedWalk(64, n / 500);
    return 0;
}
