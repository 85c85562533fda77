/*
 * Keeps a binary heap in a flat array, where entry i has its children at 2i + 1 and 2i + 2. Push
 * lets a new cursor climb from the end; Pop and MoveTopTo let one sink from the root. Both carry
 * the moving cursor aside and write it once, where it settles.
 */
#include "seqeng/realtime/transport/PlayMerge.h"

#include <new>

bool CPlayMerge::Reserve(int count)
{
    try
    {
        if (count > 0 && m_heap.capacity() < static_cast<size_t>(count))
            m_heap.reserve(static_cast<size_t>(count));
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void CPlayMerge::Push(const Cursor& cursor)
{
    size_t at = m_heap.size();
    m_heap.push_back(cursor);
    while (at > 0)
    {
        const size_t parent = (at - 1) / 2;
        if (!Before(cursor, m_heap[parent]))
            break;
        m_heap[at] = m_heap[parent];
        at = parent;
    }
    m_heap[at] = cursor;
}

void CPlayMerge::Pop()
{
    // Needs a heap that is not empty. With one cursor, front and back are the same, and the pop
    // leaves nothing to sift.
    m_heap.front() = m_heap.back();
    m_heap.pop_back();
    if (!m_heap.empty())
        SiftDown(0);
}

void CPlayMerge::MoveTopTo(long tick)
{
    m_heap.front().tick = tick;
    SiftDown(0);
}

void CPlayMerge::SiftDown(size_t at)
{
    const size_t n = m_heap.size();
    const Cursor moving = m_heap[at];
    for (;;)
    {
        size_t child = 2 * at + 1;
        if (child >= n)
            break;
        if (child + 1 < n && Before(m_heap[child + 1], m_heap[child]))
            ++child;
        if (!Before(m_heap[child], moving))
            break;
        m_heap[at] = m_heap[child];
        at = child;
    }
    m_heap[at] = moving;
}
