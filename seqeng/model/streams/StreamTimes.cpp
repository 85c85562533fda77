// CStream: start and end times, moving a stream, and its place in samples.
#include "seqeng/model/streams/Stream.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/SampleTimeMap.h"
#include "seqeng/model/streams/StreamInternal.h"

using namespace StreamInternal;

namespace
{
const ISampleTimeMap* sampleMapOf(CSeq* pSeq)
{
    const StreamHostServices& host = GetStreamHostServices();
    return pSeq && host.GetSampleTimeMap ? host.GetSampleTimeMap(pSeq) : nullptr;
}
}

long CStream::GetStartTime() const
{
    if (m_pStore->m_nCount == 0)
        return m_lTimeOffset;
    return m_lTimeOffset + m_pStore->m_pEvents[0].GetTime();
}

long CStream::GetLastEventStartTime() const
{
    const int n = m_pStore->m_nCount;
    if (n == 0)
        return GetStartTime();
    return m_lTimeOffset + m_pStore->m_pEvents[n - 1].GetTime();
}

// A wave event is measured in samples, and its tick marks the clip's hot spot, not its first
// sample. With the tick at sample 44100, a hot spot of 100 and a duration of 1000, the clip runs
// from 44000 to 45000. Other events convert both ends through the map.
CEvent& CStream::GetRefAtSamples(int index, long* pStart, long* pEnd) const
{
    long time;
    CEvent& event = GetRefAt(index, &time);
    const ISampleTimeMap* map = sampleMapOf(GetParentSeq());
    const long rate = CAudTransport::GetSampleRate();
    long start = map ? map->TickToSample(time, rate) : 0;
    long end;
    const CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
    if (clip)
    {
        start -= clip->GetHotSpot();
        end = start + clip->GetDuration();
    }
    else
    {
        end = map ? map->TickToSample(time + event.GetTickDuration(map), rate) : 0;
    }
    if (pStart)
        *pStart = start;
    if (pEnd)
        *pEnd = end;
    return event;
}

// Serves the cached end until a change marks it dirty. The scan covers every event, since an early
// long one can end last: at offset 0, an event at 0 lasting 960 outlasts one at 480 lasting 120,
// which ends at 600.
long CStream::GetEndTime() const
{
    if (!m_bEndTimeDirty)
        return m_lEndTime;
    const ISampleTimeMap* map = sampleMapOf(GetParentSeq());
    const long rate = CAudTransport::GetSampleRate();
    long end = GetStartTime();
    for (int i = 0; i < m_pStore->m_nCount; ++i)
    {
        const CEvent& event = m_pStore->m_pEvents[i];
        long eventEnd;
        if (event.GetType() == CEvent::Wave)
        {
            long endSample;
            GetRefAtSamples(i, nullptr, &endSample);
            // Without a map the clip's length in ticks is unknown, so just its start counts.
            eventEnd = map ? map->SampleToTick(endSample, rate) : m_lTimeOffset + event.GetTime();
        }
        else
        {
            eventEnd = m_lTimeOffset + event.GetTime() + event.GetTickDuration(map);
        }
        if (eventEnd > end)
            end = eventEnd;
    }
    m_lEndTime = end;
    m_bEndTimeDirty = 0;
    return end;
}

void CStream::SetStartTime(long time)
{
    const long start = GetStartTime();
    if (time == start)
        return;
    {
        // The inner scope releases the lock before RebuildAudio, which must be called without it.
        WriteLock lock(m_pStore);
        // Moving the offset leaves the shared events alone: with offset 100 and first event at 20,
        // a start of 200 adds 80 and makes the offset 180.
        m_lTimeOffset += time - start;
    }
    m_bEndTimeDirty = 1;
    if (m_pStore->m_nAudCount > 0)
    {
        const StreamHostServices& host = GetStreamHostServices();
        CSeq* seq = GetParentSeq();
        if (seq && host.RebuildAudio)
            host.RebuildAudio(seq);
    }
}

void CStream::SetStartSample(long sample)
{
    const ISampleTimeMap* map = sampleMapOf(GetParentSeq());
    if (!map)
        return;
    const long rate = CAudTransport::GetSampleRate();
    const long tick = map->SampleToTick(sample, rate);
    if (m_pStore->m_nAudCount == 0)
    {
        SetStartTime(tick);
        return;
    }
    unshareImpForStreamsBelongingToOtherSequences();
    const long oldOffset = m_lTimeOffset;
    {
        WriteLock lock(m_pStore);
        m_lTimeOffset += tick - GetStartTime();
    }
    // What the whole-tick start cannot express the bridge takes off the
    // clips' hot spots, so the first event starts exactly at the sample.
    const long sampleDelta = sample - map->TickToSample(tick, rate);
    const StreamHostServices& host = GetStreamHostServices();
    // The offset has already changed here, hence the saved oldOffset. If sample 1000 falls on a
    // tick that maps back to 990, sampleDelta is 10.
    if (host.MoveStart)
        host.MoveStart(this, oldOffset, sampleDelta);
    m_bEndTimeDirty = 1;
}

void CStream::TimeShift(long from, long delta)
{
    const long start = GetStartTime();
    // A stream starting at or after from moves whole by its offset. One starting earlier has event
    // times changed instead, and shiftRelativeTimes takes its limit relative to the offset: from
    // 480 with offset 100 passes 380.
    if (start < from)
    {
        unshareImpForStreamsBelongingToOtherSequences();
        shiftRelativeTimes(from - m_lTimeOffset, delta);
    }
    else
    {
        SetStartTime(start + delta);
    }
    m_bEndTimeDirty = 1;
}
