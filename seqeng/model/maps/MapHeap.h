// CMapHeap: a private Win32 heap for the arrays of one map class. Every
// insertion and removal resizes a map's array to exactly its element count,
// so the heap, not the map, keeps the spare room. The heap is created on the
// first allocation; it serialises its own calls, so maps of different songs
// may be edited from different threads.
#pragma once

#include <cstddef>
#include "seqeng/SeqApi.h"

class SEQENG_API CMapHeap
{
public:
    CMapHeap() : m_hHeap(nullptr) {}

    // Resizes block (null: a new one) to exactly bytes; 0 frees it and gives
    // null. On failure the result is null and the old block is kept.
    void* Resize(void* block, size_t bytes);
    // Allocates one object of bytes; null on failure.
    void* Alloc(size_t bytes);
    // Frees a block of this heap; null is ignored.
    void Free(void* block);
    // The usable size of a block of this heap (0 for null).
    size_t BlockSize(const void* block) const;

private:
    CMapHeap(const CMapHeap&) = delete;
    CMapHeap& operator=(const CMapHeap&) = delete;
    bool ensureHeap();

    void* m_hHeap;
};
