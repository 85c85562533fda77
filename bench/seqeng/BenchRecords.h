// What the stream benchmarks share: the plain 8-byte record a std::vector
// holds beside the engine's events and the report line (the timer is
// bench/BenchTiming.h's).
#pragma once

#include <cstdint>
#include <cstdio>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"

namespace BenchRecords
{
// The record the vector holds: the event's two words.
#pragma pack(push, 1)
struct Record
{
    uint32_t kindTime;
    uint32_t data;
};
#pragma pack(pop)
static_assert(sizeof(Record) == 8, "an 8-byte record");

inline Record RecordAt(uint32_t time)
{
    return Record{(time << 8) | 0x90u, 0x0078403Cu};
}

inline uint32_t TimeOf(const Record& r)
{
    return r.kindTime >> 8;
}

inline CEvent NoteAt(long time)
{
    CEvent e(CEvent::Note);
    e.SetTime(time);
    return e;
}

inline void PrintHeader()
{
    std::printf("%-30s %9s %12s %12s %8s\n", "operation", "events", "engine ms", "vector ms", "ratio");
}

inline void Report(const char* what, int n, double ours, double standard)
{
    BenchCountReport();
    std::printf("%-30s %9d %12.3f %12.3f %8.2f\n", what, n, ours, standard, standard > 0.0 ? ours / standard : 0.0);
}
}
