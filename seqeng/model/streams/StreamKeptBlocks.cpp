/*
 * Holds freed blocks in an array, oldest first: Keep evicts from the front and appends, Take
 * removes its pick from anywhere, both under one mutex.
 */
#include "seqeng/model/streams/StreamKeptBlocks.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

bool CStreamKeptBlocks::Keep(void* block, size_t bytes)
{
    if (bytes < MinBlockBytes || bytes > MaxTotalBytes)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    // Ends at the latest with the list empty: m_total is then 0, and bytes was checked against the
    // maximum above.
    while (m_count == MaxBlocks || bytes > MaxTotalBytes - m_total)
    {
        HeapFree(m_heap, 0, m_blocks[0].block);
        m_total -= m_blocks[0].bytes;
        removeAt(0);
    }
    m_blocks[m_count] = Kept{block, bytes};
    ++m_count;
    m_total += bytes;
    return true;
}

void* CStreamKeptBlocks::Take(size_t bytes, size_t* size)
{
    if (bytes < MinBlockBytes)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_lock);
    int best = -1;
    for (int i = 0; i < m_count; ++i)
    {
        const size_t kept = m_blocks[i].bytes;
        // A request for 300 KB may take a kept block of 600 KB but not one of 700 KB.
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

void CStreamKeptBlocks::removeAt(int index)
{
    for (int i = index + 1; i < m_count; ++i)
        m_blocks[i - 1] = m_blocks[i];
    --m_count;
}
