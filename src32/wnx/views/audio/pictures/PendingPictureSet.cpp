/*
 * Runs the owner's poll timer from the first Add until Poll has repainted and dropped the last
 * waiting row or Clear has dropped them all.
 */
#include "src32/wnx/views/audio/pictures/PendingPictureSet.h"

void PendingPictureSet::Add(int row, CFileRef* picture)
{
    // Being a set, it holds a picture once however often the waiting row adds it.
    m_rows[row].insert(picture);
    if (!m_active)
    {
        m_owner->StartPollTimer(Period);
        m_active = true;
    }
}

void PendingPictureSet::Poll()
{
    if (!m_active || m_owner->DrawingHeldBack())
        return;
    for (auto row = m_rows.begin(); row != m_rows.end();)
    {
        bool ready = true;
        for (CFileRef* picture : row->second)
            if (picture && !m_owner->IsPictureReady(picture))
            {
                ready = false;
                break;
            }
        if (!ready)
        {
            ++row;
            continue;
        }
        m_owner->InvalidateRow(row->first);
        // erase returns the following row, so only a row that is kept advances the iterator
        // itself.
        row = m_rows.erase(row);
    }
    if (m_rows.empty())
    {
        m_owner->StopPollTimer();
        m_active = false;
    }
}

void PendingPictureSet::Clear()
{
    m_rows.clear();
    if (m_active)
        m_owner->StopPollTimer();
    m_active = false;
}
