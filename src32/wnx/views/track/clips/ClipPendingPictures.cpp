/*
 * Keeps a pane timer running only while rows wait: Add starts it, Poll stops it once the map is
 * empty, and Free drops both.
 */
#include "src32/wnx/views/track/clips/ClipPendingPictures.h"

void ClipPendingPictures::Add(int track, void* handle)
{
    m_rows[track].insert(handle);
    // Without a pane the row is kept but no timer starts, and Poll does nothing until a later Add
    // starts one.
    if (!m_running && m_pane)
    {
        ::SetTimer(m_pane, kTimerId, kPeriod, nullptr);
        m_running = true;
    }
}

void ClipPendingPictures::Poll(bool (*isReady)(void* handle), std::vector<int>* ready)
{
    if (!m_running)
        return;
    for (auto row = m_rows.begin(); row != m_rows.end();)
    {
        bool all = true;
        for (void* handle : row->second)
            if (handle && !isReady(handle))
            {
                all = false;
                break;
            }
        if (all)
        {
            if (ready)
                ready->push_back(row->first);
            // erase returns the next row, so only the other branch advances.
            row = m_rows.erase(row);
        }
        else
            ++row;
    }
    if (m_rows.empty())
    {
        if (m_pane)
            ::KillTimer(m_pane, kTimerId);
        m_running = false;
    }
}

void ClipPendingPictures::Free()
{
    if (m_running && m_pane && ::IsWindow(m_pane))
        ::KillTimer(m_pane, kTimerId);
    m_running = false;
    m_rows.clear();
}
