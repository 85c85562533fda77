#include "seqeng/model/streams/StreamHeap.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
HANDLE streamHeap()
{
    // Growable, serialized. A function-local static is created once even
    // when two threads ask first at the same time.
    static HANDLE s_heap = HeapCreate(0, 0, 0);
    return s_heap;
}
}

void* StreamHeapAlloc(size_t bytes)
{
    HANDLE heap = streamHeap();
    return heap ? HeapAlloc(heap, 0, bytes) : nullptr;
}

void* StreamHeapReAlloc(void* block, size_t bytes)
{
    if (!block)
        return StreamHeapAlloc(bytes);
    HANDLE heap = streamHeap();
    return heap ? HeapReAlloc(heap, 0, block, bytes) : nullptr;
}

void StreamHeapFree(void* block)
{
    if (block)
        HeapFree(streamHeap(), 0, block);
}
