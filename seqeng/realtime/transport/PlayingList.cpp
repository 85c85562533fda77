/*
 * Guards an array of stream pointers, the index of the first live stream and the smallest track
 * offset with one lock. Add sets a stream's play index before it enters the array, and IsExhausted
 * later reads that index to tell whether events are left. Sort moves streams without touching the
 * first live index, so that index fits the new order only after a Seek.
 */
#include "seqeng/realtime/transport/PlayingList.h"

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/CookOutput.h"

#include <climits>

CPlayingList::CPlayingList() : m_nFirstLive(0), m_lMinTimePlus(LONG_MAX), m_bResort(0)
{
    InitializeCriticalSection(&m_lock);
}

CPlayingList::~CPlayingList()
{
    DeleteCriticalSection(&m_lock);
}

void CPlayingList::Add(CStream* stream, long time, int sorted)
{
    CPlayingListHold hold(*this);
    stream->SetPlayIndex(stream->IndexForTimeGE(time));
    // Stays -1, which appends, when no listed start reaches time. With starts 0, 480 and 960 and
    // time 480 it becomes 1, so the new stream goes before the one with the equal start.
    int at = -1;
    if (sorted)
    {
        for (int i = 0; i < m_streams.GetCount(); ++i)
            if (m_streams.GetAt(i)->GetStartTime() >= time)
            {
                at = i;
                break;
            }
    }
    m_streams.InsertAt(at, stream);
    m_window.ReserveWalked(m_streams.GetCount());
}

void CPlayingList::Remove(CStream* stream)
{
    CPlayingListHold hold(*this);
    int at = 0; // where the search starts
    if (!m_streams.Find(stream, &at))
        return;
    // With the first live index at 3, removing place 1 lowers it to 2. Removing place 3 itself
    // leaves it at 3, now the stream that followed.
    m_streams.RemoveAt(at);
    // The streams after it move up one place: the first live one keeps
    // its stream.
    if (at < m_nFirstLive)
        --m_nFirstLive;
}

void CPlayingList::RemoveAll()
{
    CPlayingListHold hold(*this);
    m_streams.RemoveAll();
    m_nFirstLive = 0;
    m_lMinTimePlus = LONG_MAX;
}

void CPlayingList::Sort()
{
    CPlayingListHold hold(*this);
    const int n = m_streams.GetCount();
    // Shell sort with halving gaps; equal starts are never swapped.
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = gap; i < n; ++i)
            for (int j = i - gap; j >= 0; j -= gap)
            {
                CStream* earlier = m_streams.GetAt(j);
                CStream* later = m_streams.GetAt(j + gap);
                // The entries further down this gap's chain are already in order, so the first
                // pair in order ends the walk.
                if (later->GetStartTime() >= earlier->GetStartTime())
                    break;
                m_streams[j] = later;
                m_streams[j + gap] = earlier;
            }
}

void CPlayingList::Seek(long time)
{
    CPlayingListHold hold(*this);
    m_nFirstLive = 0;
    m_lMinTimePlus = LONG_MAX;
    bool found = false;
    for (int i = 0; i < m_streams.GetCount(); ++i)
    {
        CStream* stream = m_streams.GetAt(i);
        if (CTrack* track = stream->GetParentTrack())
            LowerMinTimePlus(track->GetTimePlus());
        // Both ends of the span count. The loop runs on after a match because the offsets of the
        // remaining tracks must still be taken.
        if (!found && stream->GetStartTime() <= time && time <= stream->GetEndTime())
        {
            m_nFirstLive = i;
            found = true;
        }
    }
}

void CPlayingList::LowerMinTimePlus(long offset)
{
    if (offset < m_lMinTimePlus)
        m_lMinTimePlus = offset;
}

int CPlayingList::TakeResort()
{
    // Reads and clears in one step, so a request set by another thread is either taken now or left
    // for the next call.
    return InterlockedExchange(&m_bResort, 0) != 0;
}

int CPlayingList::IsExhausted(ICookOutput* output)
{
    CPlayingListHold hold(*this);
    for (int i = 0; i < m_streams.GetCount(); ++i)
    {
        CStream* stream = m_streams.GetAt(i);
        if (stream->GetPlayIndex() >= stream->GetLength())
            continue;
        const CTrack* track = output ? stream->GetParentTrack() : nullptr;
        // Only a port of 0 or more is checked for a device; a stream with a negative port or no
        // track keeps the list unexhausted until its events are played.
        if (track && track->GetPort() >= 0 && !output->DeviceFor(track->GetPort()))
            continue;
        return 0;
    }
    return 1;
}
