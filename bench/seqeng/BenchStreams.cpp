// Times event streams beside a std::vector of the same 8-byte records doing
// the same work: appending 1,000,000 events, appending them after reserving
// room for all, the same in runs of bulk appends (as the song-file readers
// do), and 100,000 inserts at random
// times (each placed by a time search, as an edit places it).
// Usage: bench_streams [events] (1000000 by default; the inserts are a tenth
// of it). Build it optimised (RelWithDebInfo or Release).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "BenchRecords.h"
#include "seqeng/model/streams/Stream.h"

using namespace BenchRecords;

namespace
{
volatile long g_sink;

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

// The reference of the reserved appends: n records pushed into a vector
// reserved for them.
double ReservedVectorMs(int n, std::vector<Record>& records)
{
    return TimeMs([&] {
        records.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            records.push_back(RecordAt(static_cast<uint32_t>(i)));
    });
}

// The stream grows in steps of 256 events; a reader that knows the count
// reserves it first, as a vector can.
void BenchReservedAppend(int n)
{
    CStream* stream = CStream::Create(nullptr, 1, CStream::RecordTake);
    const double ours = TimeMs([&] {
        stream->SetAutoShrink(CStream::AutoShrinkOff);
        stream->Reserve(n);
        for (int i = 0; i < n; ++i)
            stream->Append(NoteAt(i));
        stream->SetAutoShrink(CStream::AutoShrinkOn);
    });
    std::vector<Record> records;
    const double standard = ReservedVectorMs(n, records);
    g_sink = stream->GetLength() + static_cast<long>(records.size());
    Report("append after reserving", n, ours, standard);
    CStream::Destroy(stream);
}

// The song-file readers' way: room reserved, then runs of bulk appends,
// which take the stream's lock once a run rather than once an event.
void BenchBulkAppend(int n)
{
    CStream* stream = CStream::Create(nullptr, 1, CStream::RecordTake);
    const double ours = TimeMs([&] {
        stream->SetAutoShrink(CStream::AutoShrinkOff);
        stream->Reserve(n);
        for (int i = 0; i < n; ++i)
            stream->BulkAppend(NoteAt(i));
        stream->EndBulkAppend();
        stream->SetAutoShrink(CStream::AutoShrinkOn);
    });
    std::vector<Record> records;
    const double standard = ReservedVectorMs(n, records);
    g_sink = stream->GetLength() + static_cast<long>(records.size());
    Report("bulk append after reserving", n, ours, standard);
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
                                       [](const Record& a, const Record& b) { return TimeOf(a) < TimeOf(b); });
            records.insert(at, r);
        }
    });
    g_sink = stream->GetLength() + static_cast<long>(records.size());
    Report("insert at random time", n, ours, standard);
    CStream::Destroy(stream);
}
}

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (n < 1000 || n > 10000000) {
        std::fprintf(stderr, "usage: bench_streams [events 1000..10000000]\n");
        return 2;
    }
    PrintHeader();
    BenchAppend(n);
    BenchReservedAppend(n);
    BenchBulkAppend(n);
    BenchRandomInsert(n / 10);
    return 0;
}
