/*
 * Hands out, resizes and frees blocks of one growable Win32 heap, which is created by the first
 * allocation. Resize covers growing, shrinking, first allocation and freeing, so array code can do
 * with that one call.
 */
#include "seqeng/model/maps/MapHeap.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <mutex>

namespace
{
// Guards the creation of the heaps: two threads making their first map at
// the same moment must not create two heaps.
std::mutex g_heapCreation;
}

bool CMapHeap::ensureHeap()
{
    std::lock_guard<std::mutex> hold(g_heapCreation);
    if (!m_hHeap)
        m_hHeap = HeapCreate(0, 0, 0);
    return m_hHeap != nullptr;
}

void* CMapHeap::Resize(void* block, size_t bytes)
{
    // An array that shrinks to nothing ends as a null pointer, which the next Resize takes as a
    // request for a new block.
    if (bytes == 0)
    {
        Free(block);
        return nullptr;
    }
    if (!block)
        return Alloc(bytes);
    return HeapReAlloc(static_cast<HANDLE>(m_hHeap), 0, block, bytes);
}

void* CMapHeap::Alloc(size_t bytes)
{
    if (!m_hHeap && !ensureHeap())
        return nullptr;
    // Asking for 0 bytes still yields a real block, so null can only mean failure.
    return HeapAlloc(static_cast<HANDLE>(m_hHeap), 0, bytes ? bytes : 1);
}

void CMapHeap::Free(void* block)
{
    if (block && m_hHeap)
        HeapFree(static_cast<HANDLE>(m_hHeap), 0, block);
}

size_t CMapHeap::BlockSize(const void* block) const
{
    if (!block || !m_hHeap)
        return 0;
    SIZE_T size = HeapSize(static_cast<HANDLE>(m_hHeap), 0, block);
    return size == static_cast<SIZE_T>(-1) ? 0 : size;
}
