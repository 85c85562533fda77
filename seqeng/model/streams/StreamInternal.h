// Small helpers shared by the stream's source files.
#pragma once

#include <mutex>

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamHost.h"
#include "seqeng/model/streams/StreamStore.h"

namespace StreamInternal
{
// A stored time is 24-bit and never negative: values outside are held at
// the nearest end instead of wrapping.
inline void StoreTime(CEvent& event, long time)
{
    if (time < 0)
        time = 0;
    if (time > CEvent::MaxTime)
        time = CEvent::MaxTime;
    event.SetTime(time);
}

inline CSeq* SeqOfTrack(CTrack* pTrack)
{
    const StreamHostServices& host = GetStreamHostServices();
    return pTrack && host.GetParentSeq ? host.GetParentSeq(pTrack) : nullptr;
}

inline void InvalidateTrackLength(CTrack* pTrack)
{
    const StreamHostServices& host = GetStreamHostServices();
    if (pTrack && host.InvalidateLength)
        host.InvalidateLength(pTrack);
}

typedef std::unique_lock<CStreamLock> WriteLock;
}
