// CStream: reading, adding, removing, searching and sorting events.
#include "seqeng/model/streams/Stream.h"

#include <cstring>
#include <new>

#include "seqeng/model/streams/StreamInternal.h"

using namespace StreamInternal;

namespace
{
// Raw room for one event whose bytes are moved into a stream's slot, which
// moves ownership of its payload with them (its destructor never runs).
struct EventBytes
{
    alignas(CEvent) unsigned char bytes[sizeof(CEvent)];
    CEvent* Make(const CEvent& source) { return new (bytes) CEvent(source); }
};
}

int CStream::GetLength() const
{
    return m_pStore->m_nCount;
}

int CStream::GetCapacity() const
{
    return m_pStore->m_nCapacity;
}

int CStream::GetAudEventCount() const
{
    return m_pStore->m_nAudCount;
}

CEvent CStream::GetAt(int index) const
{
    CEvent copy(m_pStore->m_pEvents[index]);
    StoreTime(copy, copy.GetTime() + m_lTimeOffset);
    return copy;
}

CEvent& CStream::GetRefAt(int index, long* pTime) const
{
    CEvent& event = m_pStore->m_pEvents[index];
    if (pTime)
        *pTime = event.GetTime() + m_lTimeOffset;
    return event;
}

const CEvent* CStream::GetStoredEvents() const
{
    return m_pStore->m_pEvents;
}

int CStream::indexForRelTimeGE(long relTime) const
{
    const CEvent* events = m_pStore->m_pEvents;
    int low = 0;
    int high = m_pStore->m_nCount;
    while (low < high)
    {
        const int probe = low + (high - low) / 2;
        if (events[probe].GetTime() < relTime)
            low = probe + 1;
        else
            high = probe;
    }
    return low;
}

int CStream::IndexForTimeGE(long t) const
{
    return indexForRelTimeGE(t - m_lTimeOffset);
}

int CStream::IndexForTimeGT(long t) const
{
    const long target = t - m_lTimeOffset;
    int index = indexForRelTimeGE(target);
    while (index < m_pStore->m_nCount && m_pStore->m_pEvents[index].GetTime() == target)
        ++index;
    return index;
}

void CStream::adjustTimeForAddedEvent(CEvent& event)
{
    const long relative = event.GetTime() - m_lTimeOffset;
    if (relative >= 0)
    {
        StoreTime(event, relative);
        return;
    }
    // The event falls before the start: move every linked clip's start back
    // by as much as the one nearest to time 0 allows, keeping the absolute
    // times of the events already there.
    long shift = relative;
    for (int i = 0; i < m_pStore->GetCount(); ++i)
    {
        const long offset = m_pStore->GetAt(i)->m_lTimeOffset;
        if (shift < -offset)
            shift = -offset;
    }
    if (shift < 0)
    {
        {
            WriteLock lock(m_pStore);
            for (int i = 0; i < m_pStore->GetCount(); ++i)
                m_pStore->GetAt(i)->m_lTimeOffset += shift;
        }
        shiftRelativeTimes(0, -shift);
    }
    event.SetTime(0);
}

void CStream::shiftRelativeTimes(long relTime, long delta)
{
    const int first = indexForRelTimeGE(relTime);
    {
        WriteLock lock(m_pStore);
        for (int i = first; i < m_pStore->m_nCount; ++i)
        {
            CEvent& event = m_pStore->m_pEvents[i];
            StoreTime(event, event.GetTime() + delta);
        }
    }
    if (delta < 0 && first > 0)
        sortEvents();
    else
        for (int i = 0; i < m_pStore->GetCount(); ++i)
            m_pStore->GetAt(i)->onStartAndEndTimesDirty();
    if (m_pStore->m_nAudCount > 0)
        rebuildAudioOfSiblingSongs();
}

void CStream::rebuildAudioOfSiblingSongs()
{
    const StreamHostServices& host = GetStreamHostServices();
    if (!host.RebuildAudio)
        return;
    CPtrSet songs;
    for (int i = 0; i < m_pStore->GetCount(); ++i)
    {
        CSeq* seq = m_pStore->GetAt(i)->GetParentSeq();
        if (seq && songs.Add(seq))
            host.RebuildAudio(seq);
    }
}

void CStream::SetAt(int index, const CEvent& event)
{
    unshareImpForStreamsBelongingToOtherSequences();
    EventBytes room;
    CEvent* copy = room.Make(event);
    adjustTimeForAddedEvent(*copy);

    const StreamHostServices& host = GetStreamHostServices();
    CEvent& slot = m_pStore->m_pEvents[index];
    if (slot.GetType() == CEvent::Wave)
    {
        --m_pStore->m_nAudCount;
        if (host.RemoveClip)
            for (int i = 0; i < m_pStore->GetCount(); ++i)
                host.RemoveClip(m_pStore->GetAt(i), &slot);
    }
    {
        WriteLock lock(m_pStore);
        slot.~CEvent();
        std::memcpy(static_cast<void*>(&slot), room.bytes, sizeof(CEvent));
    }
    if (slot.GetType() == CEvent::Wave)
    {
        ++m_pStore->m_nAudCount;
        if (host.AddClip)
            for (int i = 0; i < m_pStore->GetCount(); ++i)
                host.AddClip(m_pStore->GetAt(i), &slot, 1);
    }
    for (int i = 0; i < m_pStore->GetCount(); ++i)
        m_pStore->GetAt(i)->onSetAt(index);
}

BOOL CStream::insertEvents(int index, const CEvent& event, int nCount)
{
    if (nCount <= 0)
        return 1;
    CStreamStore* store = m_pStore;
    const int oldCount = store->m_nCount;
    if (nCount > CStreamStore::MaxEvents - oldCount)
        return 0;
    // Room first, so that a failure leaves everything as it was; the lock
    // only when the array moves.
    if (!store->IsSizedFor(oldCount + nCount))
    {
        WriteLock lock(store);
        if (!store->ReserveFor(oldCount + nCount))
            return 0;
    }
    EventBytes room;
    CEvent* copy = room.Make(event);
    if (oldCount == 0)
    {
        WriteLock lock(store);
        m_lTimeOffset = event.GetTime();
    }
    adjustTimeForAddedEvent(*copy);

    {
        WriteLock lock(store);
        CEvent* events = store->m_pEvents;
        std::memmove(static_cast<void*>(events + index + nCount), events + index,
                     (oldCount - index) * sizeof(CEvent));
        // The first slot takes the copy's bytes; the others get their own
        // copies (a clip gets its own handle each).
        std::memcpy(static_cast<void*>(events + index), room.bytes, sizeof(CEvent));
        for (int i = 1; i < nCount; ++i)
            new (&events[index + i]) CEvent(events[index]);
        store->m_nCount = oldCount + nCount;
    }
    if (copy->GetType() == CEvent::Wave)
    {
        const StreamHostServices& host = GetStreamHostServices();
        store->m_nAudCount += nCount;
        if (host.AddClip)
            for (int s = 0; s < store->GetCount(); ++s)
                for (int i = 0; i < nCount; ++i)
                    host.AddClip(store->GetAt(s), &store->m_pEvents[index + i], 1);
    }
    for (int s = 0; s < store->GetCount(); ++s)
    {
        CStream* sibling = store->GetAt(s);
        InvalidateTrackLength(sibling->m_pTrack);
        sibling->onInsertAt(index, nCount);
    }
    return 1;
}

BOOL CStream::InsertAt(int index, const CEvent& event, int nCount)
{
    // An event added at the end while this stream's run of bulk appends is
    // open (a loader's helper adding it) continues the run.
    if (m_pStore->m_pBulkOwner == this && index == m_pStore->m_nCount && nCount == 1)
        return BulkAppend(event);
    unshareImpForStreamsBelongingToOtherSequences();
    return insertEvents(index, event, nCount);
}

BOOL CStream::Append(const CEvent& event)
{
    // Unlike a bare append this also keeps other songs' snapshots apart and
    // counts and registers an audio clip, so the store stays consistent
    // whatever is appended.
    if (m_pStore->m_pBulkOwner == this)
        return BulkAppend(event);
    unshareImpForStreamsBelongingToOtherSequences();
    return insertEvents(m_pStore->m_nCount, event, 1);
}

BOOL CStream::BulkAppend(const CEvent& event)
{
    CStreamStore* store = m_pStore;
    const int count = store->m_nCount;
    const long relative = event.GetTime() - m_lTimeOffset;
    // Events that move the start, register a clip or set the offset take
    // Append's way; the run ends first.
    if (count == 0 || relative < 0 || event.GetType() == CEvent::Wave || count >= CStreamStore::MaxEvents)
    {
        unshareImpForStreamsBelongingToOtherSequences();
        return insertEvents(m_pStore->m_nCount, event, 1);
    }
    if (store->m_pBulkOwner != this)
    {
        // Kept apart from other songs' snapshots once for the run, as Append
        // does for each event; a sibling's run ends there too.
        unshareImpForStreamsBelongingToOtherSequences();
        for (int s = 0; s < store->GetCount(); ++s)
            InvalidateTrackLength(store->GetAt(s)->m_pTrack);
        store->m_lock.lock();
        store->m_pBulkOwner = this;
        store->m_nBulkStart = count;
    }
    if (!store->IsSizedFor(count + 1) && !store->ReserveFor(count + 1))
    {
        endBulkAppend(store);
        return 0;
    }
    CEvent* slot = new (&store->m_pEvents[count]) CEvent(event);
    StoreTime(*slot, relative);
    store->m_nCount = count + 1;
    for (int s = 0; s < store->GetCount(); ++s)
        store->GetAt(s)->m_bEndTimeDirty = 1;
    if (count + 1 - store->m_nBulkStart >= BulkRun)
        endBulkAppend(store);
    return 1;
}

void CStream::endBulkAppend(CStreamStore* store)
{
    if (!store || !store->m_pBulkOwner)
        return;
    const int start = store->m_nBulkStart;
    const int added = store->m_nCount - start;
    store->m_pBulkOwner = nullptr;
    store->m_nBulkStart = -1;
    store->m_lock.unlock();
    for (int s = 0; s < store->GetCount(); ++s)
    {
        CStream* sibling = store->GetAt(s);
        InvalidateTrackLength(sibling->m_pTrack);
        if (added > 0)
            sibling->onInsertAt(start, added);
    }
}

void CStream::RemoveAt(int index, int nCount)
{
    if (nCount <= 0)
        return;
    unshareImpForStreamsBelongingToOtherSequences();
    CStreamStore* store = m_pStore;
    const StreamHostServices& host = GetStreamHostServices();
    for (int i = index; i < index + nCount; ++i)
    {
        CEvent& event = store->m_pEvents[i];
        if (event.GetType() != CEvent::Wave)
            continue;
        --store->m_nAudCount;
        if (host.RemoveClip)
            for (int s = 0; s < store->GetCount(); ++s)
                host.RemoveClip(store->GetAt(s), &event);
    }
    {
        WriteLock lock(store);
        CEvent* events = store->m_pEvents;
        for (int i = index; i < index + nCount; ++i)
            events[i].~CEvent();
        const int oldCount = store->m_nCount;
        std::memmove(static_cast<void*>(events + index), events + index + nCount,
                     (oldCount - index - nCount) * sizeof(CEvent));
        std::memset(static_cast<void*>(events + oldCount - nCount), 0, nCount * sizeof(CEvent));
        store->m_nCount = oldCount - nCount;
        store->ReserveFor(store->m_nCount);  // a failed shrink keeps the larger block
    }
    for (int s = 0; s < store->GetCount(); ++s)
    {
        CStream* sibling = store->GetAt(s);
        InvalidateTrackLength(sibling->m_pTrack);
        sibling->onRemoveAt(index, nCount);
    }
    normalizeStart();
}

void CStream::RemoveSorted(const int* indexes, int nCount)
{
    if (nCount <= 0)
        return;
    endBulkAppend(m_pStore);
    // Shared with another song's stream (an undo snapshot's copy editing
    // it): this song's streams move onto a copy of the events that stay,
    // and the other song keeps the store untouched, rather than receiving
    // a copy of it all while this one is compacted.
    if (hasSiblingInOtherSequence())
    {
        if (moveSeqSiblingsOntoCopyWithout(indexes, nCount))
        {
            CStreamStore* store = m_pStore;
            for (int s = 0; s < store->GetCount(); ++s)
            {
                CStream* sibling = store->GetAt(s);
                InvalidateTrackLength(sibling->m_pTrack);
                sibling->onRemoveSorted(indexes, nCount);
            }
            normalizeStart();
            return;
        }
    }
    unshareImpForStreamsBelongingToOtherSequences();
    CStreamStore* store = m_pStore;
    const StreamHostServices& host = GetStreamHostServices();
    for (int k = 0; k < nCount; ++k)
    {
        CEvent& event = store->m_pEvents[indexes[k]];
        if (event.GetType() != CEvent::Wave)
            continue;
        --store->m_nAudCount;
        if (host.RemoveClip)
            for (int s = 0; s < store->GetCount(); ++s)
                host.RemoveClip(store->GetAt(s), &event);
    }
    {
        WriteLock lock(store);
        CEvent* events = store->m_pEvents;
        const int oldCount = store->m_nCount;
        // Each kept run between two removed events moves down once.
        int kept = indexes[0];
        for (int k = 0; k < nCount; ++k)
        {
            events[indexes[k]].~CEvent();
            const int next = k + 1 < nCount ? indexes[k + 1] : oldCount;
            const int run = next - indexes[k] - 1;
            if (run > 0)
                std::memmove(static_cast<void*>(events + kept), events + indexes[k] + 1, run * sizeof(CEvent));
            kept += run;
        }
        std::memset(static_cast<void*>(events + kept), 0, (oldCount - kept) * sizeof(CEvent));
        store->m_nCount = kept;
        store->ReserveFor(store->m_nCount);  // a failed shrink keeps the larger block
    }
    for (int s = 0; s < store->GetCount(); ++s)
    {
        CStream* sibling = store->GetAt(s);
        InvalidateTrackLength(sibling->m_pTrack);
        sibling->onRemoveSorted(indexes, nCount);
    }
    normalizeStart();
}

void CStream::RemoveAll()
{
    RemoveAt(0, m_pStore->m_nCount);
}

void CStream::normalizeStart()
{
    CStreamStore* store = m_pStore;
    if (store->m_nCount == 0)
        return;
    const long first = store->m_pEvents[0].GetTime();
    if (first <= 0)
        return;
    WriteLock lock(store);
    for (int s = 0; s < store->GetCount(); ++s)
        store->GetAt(s)->m_lTimeOffset += first;
    for (int i = 0; i < store->m_nCount; ++i)
        store->m_pEvents[i].SetTime(store->m_pEvents[i].GetTime() - first);
}

BOOL CStream::MergeFrom(const CStream& src, int nCount, long delta)
{
    if (&src == this)
        return 0;  // the source would grow under the copy
    unshareImpForStreamsBelongingToOtherSequences();
    if (src.m_pStore == m_pStore && !Unshare())
        return 0;
    for (int i = 0; i < nCount; ++i)
    {
        long time;
        const CEvent& source = src.GetRefAt(i, &time);
        EventBytes room;
        CEvent* copy = room.Make(source);
        StoreTime(*copy, time + delta);
        const BOOL ok = insertEvents(IndexForTimeGT(copy->GetTime()), *copy, 1);
        copy->~CEvent();
        if (!ok)
            return 0;
    }
    return 1;
}

void CStream::TemporalSort()
{
    unshareImpForStreamsBelongingToOtherSequences();
    sortEvents();
}

void CStream::sortEvents()
{
    CStreamStore* store = m_pStore;
    const int n = store->m_nCount;
    if (n < 2)
        return;
    // A stream in order already (as most are after an edit) costs one pass,
    // not the sort's passes over every gap.
    int ordered = 1;
    while (ordered < n && store->m_pEvents[ordered - 1].GetTime() <= store->m_pEvents[ordered].GetTime())
        ++ordered;
    if (ordered == n)
    {
        for (int s = 0; s < store->GetCount(); ++s)
            store->GetAt(s)->onStartAndEndTimesDirty();
        return;
    }
    // Shell sort with halving gaps; every exchange is reported to the
    // siblings' sinks as it happens, which is why the swaps are explicit.
    for (int gap = n / 2; gap > 0; gap /= 2)
    {
        for (int i = gap; i < n; ++i)
        {
            for (int b = i - gap; b >= 0; b -= gap)
            {
                CEvent* events = store->m_pEvents;
                if (events[b].GetTime() <= events[b + gap].GetTime())
                    break;
                {
                    WriteLock lock(store);
                    unsigned char bytes[sizeof(CEvent)];
                    std::memcpy(bytes, static_cast<void*>(events + b), sizeof(CEvent));
                    std::memcpy(static_cast<void*>(events + b), events + b + gap, sizeof(CEvent));
                    std::memcpy(static_cast<void*>(events + b + gap), bytes, sizeof(CEvent));
                }
                for (int s = 0; s < store->GetCount(); ++s)
                    store->GetAt(s)->onEventsSwapped(b, b + gap);
            }
        }
    }
    for (int s = 0; s < store->GetCount(); ++s)
        store->GetAt(s)->onStartAndEndTimesDirty();
}
