/*
 * Collects the entries of one tick range and orders them by tick with a counting sort. Begin sizes
 * the storage, Add counts entries and keeps those that fit, and Sort fills the index list Sorted
 * reads. Limit needs the raw counts, so it must come before Sort.
 */
#include "seqeng/realtime/transport/CookWindow.h"

#include <algorithm>
#include <new>

bool CCookWindow::Begin(long first, long end, int room, int walked)
{
    const long span = std::min(std::max(end - first, 1L), kMaxSpan);
    try
    {
        if (m_counts.size() < static_cast<size_t>(span))
            m_counts.resize(static_cast<size_t>(span));
        if (room > 0 && m_items.size() < static_cast<size_t>(room))
        {
            m_items.resize(static_cast<size_t>(room));
            m_order.resize(static_cast<size_t>(room));
        }
        if (!ReserveWalked(walked))
            return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // Set only once storage is ready, so a failed Begin keeps the previous range.
    m_first = first;
    m_end = first + span;
    m_room = room > 0 ? room : 0;
    Clear();
    return true;
}

bool CCookWindow::ReserveWalked(int walked)
{
    try
    {
        if (walked > 0 && m_walked.capacity() < static_cast<size_t>(walked))
            m_walked.reserve(static_cast<size_t>(walked));
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void CCookWindow::Limit(long* tick, int* fitting) const
{
    const size_t span = static_cast<size_t>(m_end - m_first);
    int before = 0;
    size_t t = 0;
    // Room 5 and counts 2, 2, 3 stop at the third tick with 4 before it: one entry fits.
    while (t < span && before + m_counts[t] <= m_room)
        before += m_counts[t++];
    *tick = m_first + static_cast<long>(t);
    *fitting = m_room - before;
}

void CCookWindow::Clear()
{
    std::fill(m_counts.begin(), m_counts.begin() + (m_end - m_first), 0);
    m_count = 0;
    m_inOrder = true;
    m_lastTick = static_cast<int32_t>(m_first);
    m_walked.clear();
}

void CCookWindow::Sort()
{
    const int n = Count();
    if (m_inOrder)
    {
        for (int i = 0; i < n; ++i)
            m_order[static_cast<size_t>(i)] = i;
        return;
    }
    // Counts 2, 0, 1 become places 0, 2, 2. Overflowed windows must be regathered first: the
    // counts include entries not kept.
    const size_t span = static_cast<size_t>(m_end - m_first);
    int32_t place = 0;
    for (size_t t = 0; t < span; ++t)
    {
        const int32_t here = m_counts[t];
        m_counts[t] = place;
        place += here;
    }
    for (int i = 0; i < n; ++i)
    {
        const size_t bucket = static_cast<size_t>(m_items[static_cast<size_t>(i)].tick - m_first);
        m_order[static_cast<size_t>(m_counts[bucket]++)] = i;
    }
}
