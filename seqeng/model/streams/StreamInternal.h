// Small helpers shared by the stream's source files.
#pragma once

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

// The exclusive hold of a store for one change. The lock is not re-entrant,
// so an open run of bulk appends (which holds it) ends first.
class WriteLock
{
public:
    explicit WriteLock(CStreamStore* store) : m_pStore(store)
    {
        if (store->m_pBulkOwner)
            store->m_pBulkOwner->EndBulkAppend();
        store->m_lock.lock();
    }
    ~WriteLock() { m_pStore->m_lock.unlock(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    CStreamStore* m_pStore;
};
}
