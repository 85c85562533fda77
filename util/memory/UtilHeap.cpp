#include "util/memory/UtilHeap.h"

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <cstdlib>

namespace {

// The thread whose allocation is to fail (0: none) and how many of its
// allocations work before it. Only that thread counts, so the test seam
// costs every other caller one relaxed load.
std::atomic<DWORD> g_failingThread{0};
long g_successesLeft = 0;

bool FailsNow()
{
    const DWORD thread = g_failingThread.load(std::memory_order_relaxed);
    if (thread == 0 || thread != GetCurrentThreadId())
        return false;
    if (g_successesLeft-- > 0)
        return false;
    g_failingThread.store(0);
    return true;
}

} // namespace

void* UtilAlloc(size_t bytes)
{
    return FailsNow() ? nullptr : std::malloc(bytes ? bytes : 1);
}

void* UtilAllocZero(size_t bytes)
{
    return FailsNow() ? nullptr : std::calloc(1, bytes ? bytes : 1);
}

void* UtilReAlloc(void* block, size_t bytes)
{
    return FailsNow() ? nullptr : std::realloc(block, bytes ? bytes : 1);
}

void UtilFree(void* block)
{
    std::free(block);
}

void UtilFailAllocationAfter(long successes)
{
    g_failingThread.store(0);
    if (successes < 0)
        return;
    g_successesLeft = successes;
    g_failingThread.store(GetCurrentThreadId());
}

int UtilAllocationFailurePending()
{
    return g_failingThread.load() == GetCurrentThreadId() ? 1 : 0;
}
