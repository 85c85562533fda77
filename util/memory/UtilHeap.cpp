#include "util/memory/UtilHeap.h"

#include <cstdlib>

void* UtilAlloc(size_t bytes)
{
    return std::malloc(bytes ? bytes : 1);
}

void* UtilAllocZero(size_t bytes)
{
    return std::calloc(1, bytes ? bytes : 1);
}

void* UtilReAlloc(void* block, size_t bytes)
{
    return std::realloc(block, bytes ? bytes : 1);
}

void UtilFree(void* block)
{
    std::free(block);
}
