// CStreamKeptBlocks: freed blocks of the stream heap kept for reuse. The
// heap takes the arrays of a large song from the system one by one and gives
// them back when they are freed, so the arrays of the next song loaded are
// pages the process has never written, and the first write to each costs a
// page fault: a song of a million events touches megabytes of them. Blocks of
// that size are kept, up to a total, and handed out again to arrays that fit
// in them. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <mutex>

class CStreamKeptBlocks
{
public:
    enum { MaxBlocks = 64 };
    // Smaller blocks stay inside the heap's own memory when freed.
    static constexpr size_t MinBlockBytes = 256 * 1024;
    static constexpr size_t MaxTotalBytes = 16 * 1024 * 1024;

    // heap: where the blocks come from and where those let go return.
    explicit CStreamKeptBlocks(void* heap) : m_heap(heap) {}
    CStreamKeptBlocks(const CStreamKeptBlocks&) = delete;
    CStreamKeptBlocks& operator=(const CStreamKeptBlocks&) = delete;

    // Keeps the block, giving the blocks kept longest back to the heap when
    // there is no room: the arrays freed last are those of the song just
    // closed, the likeliest to be needed again. False for a block too small
    // or too large to keep.
    bool Keep(void* block, size_t bytes);
    // The smallest kept block of at least bytes and at most twice that,
    // with its size; its contents are old. Null when none fits.
    void* Take(size_t bytes, size_t* size);

private:
    struct Kept
    {
        void* block;
        size_t bytes;
    };

    // Keeps the others in the order they were freed.
    void removeAt(int index);

    void* m_heap;
    std::mutex m_lock;
    Kept m_blocks[MaxBlocks] = {};
    int m_count = 0;
    size_t m_total = 0;
};
