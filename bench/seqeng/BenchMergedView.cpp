// Times a sequential walk of the merged view over the 64 tracks of a song,
// forwards and backwards, beside the plain alternative: the same events
// copied into one std::vector, stably sorted by time and walked (what a
// copying view would pay on every rebuild).
// Usage: bench_merged_view [events per track] (default 2000). Build it
// optimised (RelWithDebInfo or Release).
#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "BenchRecords.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/MultiStream.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

using namespace BenchRecords;

namespace
{
volatile long g_sink;

// A song of nTracks tracks, each with one clip of eventsPerTrack notes at
// random gaps; the same times go into all.
CSeq* MakeSong(int nTracks, int eventsPerTrack, std::vector<Record>& all)
{
    CSeq* song = CSeq::Create();
    std::mt19937 random(777);
    for (int t = 0; song && t < nTracks; ++t)
    {
        CTrack* track = CTrack::Create(song, t);
        CStream* s = track ? CStream::Create(track, eventsPerTrack, CStream::RecordInTrack) : nullptr;
        if (!s)
            return song;
        long time = static_cast<long>(random() % 100);
        for (int i = 0; i < eventsPerTrack; ++i)
        {
            s->Append(NoteAt(time));
            all.push_back(RecordAt(static_cast<uint32_t>(time)));
            time += static_cast<long>(random() % 60);
        }
    }
    return song;
}
}

int main(int argc, char** argv)
{
    const int nTracks = 64;
    const int eventsPerTrack = argc > 1 ? std::atoi(argv[1]) : 2000;
    std::vector<Record> all;
    CSeq* song = MakeSong(nTracks, eventsPerTrack, all);
    if (!song)
        return 1;
    CMultiStream view(*song->GetTracks());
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
    const double standard = TimeMs([&] {
        std::vector<Record> merged(all);
        std::stable_sort(merged.begin(), merged.end(),
                         [](const Record& a, const Record& b) { return TimeOf(a) < TimeOf(b); });
        for (const Record& r : merged)
            sum += TimeOf(r);
    });
    g_sink = sum;
    PrintHeader();
    Report("merged walk forwards (64 trk)", length, forwards, standard);
    Report("merged walk backwards", length, backwards, standard);
    CSeq::Destroy(song);
    return 0;
}
