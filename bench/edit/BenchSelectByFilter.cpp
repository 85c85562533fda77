// Select By Filter's narrowing of a selection, beside a plain pass that
// gathers the same runs of kept events into a std::vector:
// - every event of a clip of 100,000, 400,000 and 1,000,000 events marked,
//   and one event in three turned away (so that the kept events fall into
//   a third as many runs as there are events);
// - the same with every event kept, and with every event turned away.
// Each figure is the best of a few rounds, every round on fresh marks. A
// first argument sets the largest clip (1,000,000 by default).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/EvtSel.h"
#include "util/containers/Range.h"

namespace {

const int kRounds = 3;

CEvent FilterNote(long time)
{
    CEvent note(CEvent::Note);
    note.SetKey(40 + static_cast<int>(time % 40));
    note.SetVel(100);
    note.SetTime(time);
    note.SetDur(5);
    return note;
}

// What the filter lets through.
enum Keep
{
    KeepTwoInThree,
    KeepAll,
    KeepNone
};

bool Kept(Keep keep, int index)
{
    return keep == KeepAll || (keep == KeepTwoInThree && index % 3 != 2);
}

struct Result
{
    double selectMs;
    double vectorMs;
    bool ok;
};

Result Measure(CStream* clip, Keep keep)
{
    const int events = clip->GetLength();
    Result result = {0.0, 0.0, true};
    // The runs the narrowing should leave, from the plain pass.
    std::vector<Range> expected;
    const double vectorSeconds = BestSecondsOfRuns(kRounds, [&] {
        expected.clear();
        long runFrom = -1;
        for (int k = 0; k < events; ++k)
        {
            if (Kept(keep, k))
            {
                if (runFrom < 0)
                    runFrom = k;
            }
            else if (runFrom >= 0)
            {
                expected.push_back({runFrom, k});
                runFrom = -1;
            }
        }
        if (runFrom >= 0)
            expected.push_back({runFrom, events});
        return true;
    });
    double best = 1e30;
    for (int round = 0; round < kRounds && result.ok; ++round)
    {
        CEvtSel marks(clip);
        result.ok = marks.GetRanges().Include(0, events) != 0;
        double took = 0;
        took = TimeMs([&] { result.ok = result.ok && marks.KeepOnly([keep](int k) { return Kept(keep, k); }); });
        best = std::min(best, took);
        const CRangeSet& ranges = marks.GetRanges();
        result.ok = result.ok && ranges.GetCount() == static_cast<int>(expected.size());
        for (int r = 0; result.ok && r < ranges.GetCount(); ++r)
            result.ok = ranges.GetAt(r)->from == expected[static_cast<size_t>(r)].from &&
                        ranges.GetAt(r)->to == expected[static_cast<size_t>(r)].to;
    }
    result.selectMs = best;
    result.vectorMs = vectorSeconds * 1000.0;
    return result;
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    long largest = 1000000;
    if (argc > 1)
        largest = std::max(1000L, std::atol(argv[1]));
    int failures = 0;
    std::printf("Select By Filter's narrowing of a marked clip (ms, best of %d)\n", kRounds);
    std::printf("%-10s %-16s %10s %10s %14s\n", "events", "kept", "select", "vector", "select/vector");
    const long sizes[] = {largest / 10, largest * 2 / 5, largest};
    for (long events : sizes)
    {
        CSeq* song = CSeq::Create();
        CTrack* track = song ? CTrack::Create(song, 1) : nullptr;
        CStream* clip = track ? CStream::Create(track, events, CStream::RecordInTrack) : nullptr;
        for (long i = 0; clip && i < events; ++i)
            clip->BulkAppend(FilterNote(i * 10));
        if (clip)
            clip->EndBulkAppend();
        const struct
        {
            const char* name;
            Keep keep;
        } rows[] = {{"two in three", KeepTwoInThree}, {"all", KeepAll}, {"none", KeepNone}};
        for (const auto& row : rows)
        {
            const Result r = clip ? Measure(clip, row.keep) : Result{0.0, 0.0, false};
            if (!r.ok)
            {
                std::printf("%-10ld %-16s the selection is not the expected one\n", events, row.name);
                ++failures;
                continue;
            }
            std::printf("%-10ld %-16s %10.2f %10.2f %14.1f\n", events, row.name, r.selectMs, r.vectorMs,
                        Ratio(r.selectMs, r.vectorMs));
        }
        if (song)
            CSeq::Destroy(song);
    }
    return failures ? 1 : 0;
}
