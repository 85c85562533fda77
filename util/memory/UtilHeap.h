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
}
