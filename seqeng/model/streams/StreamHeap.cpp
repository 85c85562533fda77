#include "seqeng/model/streams/StreamHeap.h"

#include <cstring>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "seqeng/model/streams/StreamKeptBlocks.h"

namespace
{
HANDLE streamHeap()
{
    // Growable, serialized. A function-local static is created once even
    // when two threads ask first at the same time.
    static HANDLE s_heap = HeapCreate(0, 0, 0);
    return s_heap;
}

CStreamKeptBlocks& keptBlocks()
{
    // Never destroyed, like the heap: streams may still be freed while the
    // process ends.
    static CStreamKeptBlocks* s_kept = new CStreamKeptBlocks(streamHeap());
    return *s_kept;
}
}

// A kept block is zeroed whole, beyond the bytes asked for too, so that
// growing it in place later shows zeros as a fresh block does.
void* StreamHeapAlloc(size_t bytes)
{
    size_t size;
    if (void* kept = keptBlocks().Take(bytes, &size))
    {
        std::memset(kept, 0, size);
        return kept;
    }
    HANDLE heap = streamHeap();
    return heap ? HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes) : nullptr;
}

void* StreamHeapReAlloc(void* block, size_t bytes)
{
    if (!block)
        return StreamHeapAlloc(bytes);
    HANDLE heap = streamHeap();
    if (!heap)
        return nullptr;
    const size_t old = HeapSize(heap, 0, block);
    if (old != static_cast<size_t>(-1) && bytes > old && bytes >= CStreamKeptBlocks::MinBlockBytes)
    {
        // A block left by growth is not kept: the array that grew out of it
        // wants larger ones.
        size_t size;
        if (void* kept = keptBlocks().Take(bytes, &size))
        {
            std::memcpy(kept, block, old);
            std::memset(static_cast<char*>(kept) + old, 0, size - old);
            HeapFree(heap, 0, block);
            return kept;
        }
        // A small block that becomes a large one (room reserved ahead) moves
        // to a fresh block, whose added bytes the heap can leave untouched
        // when they are new memory; growing the block writes zeros over all
        // of them. Large blocks grow through the heap, in place where it can.
        if (old < CStreamKeptBlocks::MinBlockBytes)
        {
            void* moved = HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes);
            if (!moved)
                return nullptr;
            std::memcpy(moved, block, old);
            HeapFree(heap, 0, block);
            return moved;
        }
    }
    return HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, bytes);
}

void StreamHeapFree(void* block)
{
    if (!block)
        return;
    HANDLE heap = streamHeap();
    const size_t bytes = HeapSize(heap, 0, block);
    if (bytes == static_cast<size_t>(-1) || !keptBlocks().Keep(block, bytes))
        HeapFree(heap, 0, block);
}
