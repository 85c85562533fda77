// CTrack: its streams' length, times and order.
#include "seqeng/model/tracks/Track.h"

#include <cstdlib>

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/LatestTime.h"

// The sum of the stream lengths is worked out once and kept; -1 marks it as not yet known.
// Whatever changes a stream's length or the list must put -1 back, or the old sum is returned. An
// empty track keeps 0.
int CTrack::GetLength() const
{
    if (m_nCachedLength == -1)
    {
        int length = 0;
        for (int i = 0; i < m_streams.GetCount(); ++i)
            length += m_streams.GetAt(i)->GetLength();
        m_nCachedLength = length;
    }
    return m_nCachedLength;
}

long CTrack::GetLastEventStartTime() const
{
    return LatestTime(m_streams, &CStream::GetLastEventStartTime);
}

long CTrack::GetEndTime() const
{
    return LatestTime(m_streams, &CStream::GetEndTime);
}

// Shell sort in place: five streams are compared at gap 2, then at gap 1. With none or one the
// first gap is 0 and nothing moves.
void CTrack::SortStreamsByTime()
{
    const int count = m_streams.GetCount();
    for (int gap = count / 2; gap > 0; gap /= 2)
        for (int i = gap; i < count; ++i)
            for (int j = i - gap; j >= 0; j -= gap)
            {
                CStream* earlier = m_streams.GetAt(j);
                CStream* later = m_streams.GetAt(j + gap);
                // Stopping on equal start times saves pointless swaps, but the wider gaps can
                // still reorder streams that start together.
                if (later->GetStartTime() >= earlier->GetStartTime())
                    break;
                m_streams.ElementAt(j) = later;
                m_streams.ElementAt(j + gap) = earlier;
            }
}

// Both ends count as inside. Where streams overlap, the latest start wins, and the first in the
// list on a tie, so the list need not be sorted. *pStream is left alone when 0 is returned.
int CTrack::FindStreamAtTime(long t, CStream** pStream) const
{
    CStream* found = nullptr;
    for (int i = 0; i < m_streams.GetCount(); ++i)
    {
        CStream* s = m_streams.GetAt(i);
        const long start = s->GetStartTime();
        if (start <= t && t <= s->GetEndTime() && (!found || start > found->GetStartTime()))
            found = s;
    }
    if (!found)
        return 0;
    if (pStream)
        *pStream = found;
    return 1;
}

CStream* CTrack::FindStreamNearTime(long t) const
{
    CStream* found = nullptr;
    if (FindStreamAtTime(t, &found))
        return found;
    long best = 0;
    for (int i = 0; i < m_streams.GetCount(); ++i)
    {
        CStream* s = m_streams.GetAt(i);
        const long toStart = std::labs(s->GetStartTime() - t);
        const long toEnd = std::labs(s->GetEndTime() - t);
        const long distance = toStart < toEnd ? toStart : toEnd;
        // At t = 100, a stream ending at 90 (distance 10) beats one starting at 115 (distance 15);
        // equal distances keep the earlier in the list.
        if (!found || distance < best)
        {
            found = s;
            best = distance;
        }
    }
    return found;
}
