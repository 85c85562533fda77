/*
 * Both public searches run one template that scans backwards for the nearest Patch event and
 * leaves the answer in the bank and patch members. The position and time of the last search limit
 * the next scan, so they are valid only while the events stay unchanged.
 */
#include "seqeng/model/instruments/FindBankPatch.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/MultiStream.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

void CFindBankPatch::OnNewPPQ(int oldPpq, int newPpq)
{
    // From 120 to 480 PPQ, a cached time of 240 becomes 960.
    if (oldPpq != 0)
        m_lLastTime = m_lLastTime * newPpq / oldPpq;
}

void CFindBankPatch::FindBankPatch(const CTrack& track, const CStream& stream, long time)
{
    Find(track, stream, time);
}

void CFindBankPatch::FindBankPatch(const CTrack& track, const CMultiStream& stream, long time)
{
    Find(track, stream, time);
}

template <class Events> void CFindBankPatch::Find(const CTrack& track, const Events& events, long time)
{
    const int length = events.GetLength();
    if (length == 0)
    {
        m_nBank = track.GetBank();
        m_nPatch = track.GetPatch();
        return;
    }
    if (m_bInvalid)
    {
        m_nLastPos = 0;
        m_bFound = 0;
        m_nBank = -1;
        m_nPatch = -1;
        m_bInvalid = 0;
    }
    else if (time == m_lLastTime)
    {
        return; // the previous result stands
    }
    else if (time < m_lLastTime)
    {
        // Going back in time voids the earlier find, so the scan must reach the first event again.
        m_nLastPos = 0;
        m_bFound = 0;
    }
    m_lLastTime = time;

    // Only the events from the previous start up to the new one can hold a
    // Patch event the previous search has not seen.
    int start = events.IndexForTimeGT(time);
    if (start >= length)
        start = length - 1;
    // The previous start is scanned again, as its event may have been too late last time.
    const int lowest = m_nLastPos;
    m_nLastPos = start;
    for (int index = start; index >= lowest; --index)
    {
        long eventTime;
        const CEvent& event = events.GetRefAt(index, &eventTime);
        if (event.GetType() == CEvent::Patch && eventTime <= time)
        {
            m_nBank = event.GetBank();
            m_nPatch = event.GetPatch();
            m_bFound = 1;
            return;
        }
    }
    // Nothing newer turned up, so the Patch event found earlier still applies.
    if (m_bFound)
        return;
    m_nBank = track.GetBank();
    m_nPatch = track.GetPatch();
}
