// Marks for counting instructions: bench/callgrind.sh runs the benchmark
// programs under callgrind, which then writes the instruction count of each
// measured stretch (between BenchCountStart and BenchCountStop) and of each
// result line (BenchCountReport) as dumps of their own, in program order.
// Outside callgrind the marks do nothing; where valgrind's header is missing
// (the Win32 build) they are empty.
#pragma once

#if defined(__has_include)
#  if __has_include(<valgrind/callgrind.h>)
#    include <valgrind/callgrind.h>
#    define VLW_BENCH_CALLGRIND 1
#  endif
#endif

inline void BenchCountStart()
{
#ifdef VLW_BENCH_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
}

inline void BenchCountStop()
{
#ifdef VLW_BENCH_CALLGRIND
    CALLGRIND_DUMP_STATS_AT("measure");
#endif
}

// After the measurements of one result line.
inline void BenchCountReport()
{
#ifdef VLW_BENCH_CALLGRIND
    CALLGRIND_DUMP_STATS_AT("report");
#endif
}
