#include "seqeng/model/streams/StreamHeap.h"

#include <cstring>
#include <mutex>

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

// Freed blocks kept for reuse. The heap takes the arrays of a large song
// from the system one by one and gives them back when they are freed, so
// the arrays of the next song loaded are pages the process has never
// written, and the first write to each costs a page fault: a song of a
// million events touches megabytes of them. Blocks of that size are kept,
// up to a total, and handed out again to arrays that fit in them.
class CKeptBlocks
{
public:
    enum { MaxBlocks = 64 };
    // Smaller blocks stay inside the heap's own memory when freed.
    static constexpr size_t MinBlockBytes = 256 * 1024;
    static constexpr size_t MaxTotalBytes = 16 * 1024 * 1024;

    // Keeps the block, giving the blocks kept longest back to the heap when
    // there is no room: the arrays freed last are those of the song just
    // closed, the likeliest to be needed again. False for a block too small
    // or too large to keep.
    bool Keep(void* block, size_t bytes)
    {
        if (bytes < MinBlockBytes || bytes > MaxTotalBytes)
            return false;
        std::lock_guard<std::mutex> lock(m_lock);
        while (m_count == MaxBlocks || bytes > MaxTotalBytes - m_total)
        {
            HeapFree(streamHeap(), 0, m_blocks[0].block);
            m_total -= m_blocks[0].bytes;
            removeAt(0);
        }
        m_blocks[m_count] = Kept{block, bytes};
        ++m_count;
        m_total += bytes;
        return true;
    }

    // The smallest kept block of at least bytes and at most twice that,
    // with its size; its contents are old. Null when none fits.
    void* Take(size_t bytes, size_t* size)
    {
        if (bytes < MinBlockBytes)
            return nullptr;
        std::lock_guard<std::mutex> lock(m_lock);
        int best = -1;
        for (int i = 0; i < m_count; ++i)
        {
            const size_t kept = m_blocks[i].bytes;
            if (kept >= bytes && kept / 2 <= bytes && (best < 0 || kept < m_blocks[best].bytes))
                best = i;
        }
        if (best < 0)
            return nullptr;
        const Kept kept = m_blocks[best];
        m_total -= kept.bytes;
        removeAt(best);
        *size = kept.bytes;
        return kept.block;
    }

private:
    struct Kept
    {
        void* block;
        size_t bytes;
    };

    // Keeps the others in the order they were freed.
    void removeAt(int index)
    {
        for (int i = index + 1; i < m_count; ++i)
            m_blocks[i - 1] = m_blocks[i];
        --m_count;
    }

    std::mutex m_lock;
    Kept m_blocks[MaxBlocks] = {};
    int m_count = 0;
    size_t m_total = 0;
};

CKeptBlocks& keptBlocks()
{
    // Never destroyed, like the heap: streams may still be freed while the
    // process ends.
    static CKeptBlocks* s_kept = new CKeptBlocks;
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
    if (old != static_cast<size_t>(-1) && bytes > old && bytes >= CKeptBlocks::MinBlockBytes)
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
        if (old < CKeptBlocks::MinBlockBytes)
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
