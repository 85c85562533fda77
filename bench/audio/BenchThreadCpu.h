// The CPU time of the calling thread, for benchmarks of work that yields
// the processor now and then: what the thread spent, not the clock.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The CPU seconds (user and kernel) the calling thread spends in work.
template <class Work>
double ThreadCpuSeconds(Work work)
{
    auto now = [] {
        FILETIME created, exited, kernel, user;
        GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
        const ULONGLONG k = (static_cast<ULONGLONG>(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime;
        const ULONGLONG u = (static_cast<ULONGLONG>(user.dwHighDateTime) << 32) | user.dwLowDateTime;
        return (k + u) / 1e7;
    };
    const double before = now();
    work();
    return now() - before;
}
