// The library's own heap functions. Every block that VLWUTIL hands out through
// its classes is allocated and freed here, so a block made by one module is
// never freed by another module's runtime.
#pragma once

#include <cstddef>
#include "util/UtilApi.h"

extern "C" {
VLWUTIL_API void* UtilAlloc(size_t bytes);
// Zero-filled allocation.
VLWUTIL_API void* UtilAllocZero(size_t bytes);
// Resizes a block; on failure the old block stays valid and null is returned.
VLWUTIL_API void* UtilReAlloc(void* block, size_t bytes);
VLWUTIL_API void UtilFree(void* block);

// For tests of what code does when memory runs out: of the calling thread's
// next calls of the three allocating functions, the first `successes` work
// and the one after fails (returns null, the block of UtilReAlloc kept);
// later calls work again. Other threads are never affected. A negative
// count takes back a failure that has not happened yet.
VLWUTIL_API void UtilFailAllocationAfter(long successes);
// 1 while a failure asked for has not happened yet.
VLWUTIL_API int UtilAllocationFailurePending(void);
}
