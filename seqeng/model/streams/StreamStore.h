// CStreamStore: the event array that linked streams share, with the name and
// colour they share. The store itself is the set of its siblings (the
// streams that share it, in address order). Times inside are relative to
// each sibling's own time offset.
//
// Reading from another thread: every change that moves, reallocates or
// rewrites the array (or a sibling's time offset) is made while holding
// m_lock exclusively; a reader on another thread holds it shared
// (CStreamReadLock) for as long as it uses events it has read. The writing
// thread itself reads without the lock. Sinks and the audio bridge are never
// called with the lock held, so they may take a read lock themselves. A
// loader's run of bulk appends holds the lock from its first event to its
// end, so that a long run of appends takes it once rather than per event.
#pragma once

#include <cstdint>

#include "util/strings/String.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "seqeng/model/streams/StreamLock.h"

class CStreamStore : public CStreamPtrSet
{
public:
    enum
    {
        GrowStep = 256,
        // The most events an array can be sized for.
        MaxEvents = 2147483391
    };

    // An empty store with room for nEventsHint events (the first multiple
    // of 256 above it); null when memory is short.
    static CStreamStore* Create(int nEventsHint);
    // Frees the events (and their payloads), the array and the name.
    ~CStreamStore() override;

    // The capacity that n events need.
    static int CapacityFor(int n) { return ((n + GrowStep) / GrowStep) * GrowStep; }
    // Makes the array's capacity the one n events need; a smaller capacity
    // only while auto-shrink is 0. Slots added are zeroed. 0 (nothing
    // changed) for an n out of range or when memory is short. The count is
    // the caller's to set. Call with m_lock held exclusively.
    //
    // The array's block may hold more slots than the capacity shows: a block
    // that must grow grows by half again at least, so that a stream filled
    // event by event copies its events a few times over rather than once
    // every 256 events. Slots past the count are zero up to the block's end.
    BOOL ReserveFor(int n);
    // Whether the array already has the capacity n events need (or more,
    // while auto-shrink is 1), so that ReserveFor(n) would change nothing.
    bool IsSizedFor(int n) const
    {
        const int needed = CapacityFor(n);
        return needed == m_nCapacity || (needed < m_nCapacity && m_nAutoShrink != 0);
    }

    int m_nCount;
    int m_nCapacity;
    int m_nBlockSlots;  // slots of m_pEvents' block: m_nCapacity or more
    int m_nAutoShrink;  // CStream::EAutoShrink
    CEvent* m_pEvents;
    int m_nAudCount;
    CString m_name;
    uint32_t m_color;

    mutable CStreamLock m_lock;
    // An open run of bulk appends (CStream::BulkAppend): the stream that
    // appends and the index of the run's first event. m_lock is held
    // exclusively while a run is open; null and -1 when none is.
    CStream* m_pBulkOwner;
    int m_nBulkStart;

private:
    CStreamStore();
    // Moves the array to a block of slots slots (its events kept); false,
    // nothing changed, when memory is short.
    bool resizeBlock(int slots);
};
