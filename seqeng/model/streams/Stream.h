// CStream: one clip of a track, an array of events in time order with a
// name, a colour, a start time and the host's observers.
//
// Linked streams (siblings) share one event store: an edit through one is
// seen through all, while each keeps its own time offset, track and
// observers. Stored event times are relative to the stream's time offset;
// members that return absolute times say so. Before any edit, siblings that
// belong to another song (undo snapshots) get their own copy of the store,
// so a song never shares events with another song across an edit.
//
// Threads: changes to streams come from one thread at a time. A reader on
// another thread (the play thread cooking a take that recording appends to)
// holds a CStreamReadLock while it reads; see StreamStore.h.
#pragma once

#include <cstdint>

#include "seqeng/SeqApi.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/StreamContainers.h"

class CTrack;
class CSeq;
class CStreamStore;

class SEQENG_API CStream
{
public:
    enum ERecordStream
    {
        RecordTake = 0,   // a take being recorded: knows its track, not in its list
        RecordInTrack = 1 // in its parent track's stream list
    };
    enum EAutoShrink
    {
        AutoShrinkOn = 0, // the array shrinks when the count falls
        AutoShrinkOff = 1 // the array never shrinks (bulk loading)
    };
    enum ECopyEvents
    {
        CopyEventsNone = 0, // a new empty store
        CopyEventsLink = 1, // share the source's store
        CopyEventsCopy = 2  // a new store with copies of everything
    };
    enum ECopyProps
    {
        CopyPropsAll = 1
    };

    // Lifetime and linking -------------------------------------------------

    // A new stream with a new store of capacity for nEventsHint events;
    // appended to the track's list unless it is a take. Null (nothing left
    // allocated) when memory is short.
    static CStream* Create(CTrack* pTrack, int nEventsHint, ERecordStream eRecord);
    // A copy appended to pTrack's list, with a store by eEvents. Null unless
    // eProps is 1 and this stream is in its track's list.
    CStream* CreateCopy(CTrack* pTrack, ECopyEvents eEvents, ECopyProps eProps);
    static void Destroy(CStream* pStream);

    // Exchanges the contents of two streams; each keeps its track, list
    // place and observers.
    void SwapWith(CStream* pOther);
    // The members of the set that share a store move onto one new copy of
    // it, so they no longer share with streams outside the set.
    static BOOL Secede(const CStreamPtrSet& set);
    // Moves this stream onto its own copy of the store when it is shared.
    BOOL Unshare();
    // 1 when another sibling has the same song.
    BOOL IsLinked() const;
    int GetSiblingsInSameSeqCount() const;
    CStreamPtrSet& GetSiblings() const;
    // The store's address: equal for all siblings.
    uint32_t GetEventsUID() const;

    void SetParentTrack(CTrack* pTrack, int bMoveInList);
    CTrack* GetParentTrack() const { return m_pTrack; }
    CSeq* GetParentSeq() const;
    ERecordStream GetIsRecordStream() const { return m_eRecord; }
    // Only 1 on a take acts: it joins its track's list.
    void SetIsRecordStream(ERecordStream eRecord);
    EAutoShrink GetAutoShrink() const;
    // 0 trims the array at once.
    void SetAutoShrink(EAutoShrink eAutoShrink);
    // Room for nEvents events at once (the capacity they need, a multiple of
    // 256 above them), so that filling the stream up to them reallocates
    // nothing; a larger capacity stays. Room beyond the count's own need
    // lasts only while auto-shrink is off: readers that know how many events
    // they are about to add turn it off, reserve, add, and turn it on again,
    // which leaves the capacity the count needs. 0 (nothing changed) for a
    // count below 0 or beyond the largest array, or when memory is short.
    BOOL Reserve(int nEvents);

    // Events (indexes are not checked) ---------------------------------------

    int GetLength() const;
    int GetAudEventCount() const;
    // Event slots allocated: a multiple of 256 above the count.
    int GetCapacity() const;
    // A deep copy of the event with its absolute time.
    CEvent GetAt(int index) const;
    CEvent operator[](int index) const { return GetAt(index); }
    // The stored event (relative time); its absolute time through pTime.
    CEvent& GetRefAt(int index, long* pTime) const;
    // The stored events (relative times: add GetTimeOffset), for a reader
    // that walks many of them in a row.
    const CEvent* GetStoredEvents() const;
    // The stored event with its start and end in samples.
    CEvent& GetRefAtSamples(int index, long* pStart, long* pEnd) const;
    // First index whose absolute time is >= t (> t); the count when none.
    int IndexForTimeGE(long t) const;
    int IndexForTimeGT(long t) const;

    void SetAt(int index, const CEvent& event);
    // nCount copies at index; 0 (nothing changed) when the array cannot grow.
    BOOL InsertAt(int index, const CEvent& event, int nCount = 1);
    // A copy after the last event; 0 when the array cannot grow.
    BOOL Append(const CEvent& event);
    // Append for loaders that add many events in a row: the store's lock is
    // taken once for a run of up to BulkRun appends instead of once per
    // event, and the observers and the track hear of the run's events
    // together when it ends. The run ends at EndBulkAppend, at any other
    // change to the stream or its siblings, and after BulkRun events;
    // meanwhile the stream reads as usual on this thread, while a reader on
    // another thread waits for the run's end. An event that needs more than
    // a copy into the next slot (the first event, an audio clip, one before
    // the stream's start) takes Append's way. While the run is open, Append
    // and InsertAt of one event at the end continue it. 0 when the array
    // cannot grow.
    BOOL BulkAppend(const CEvent& event);
    void EndBulkAppend() { endBulkAppend(m_pStore); }
    enum { BulkRun = 4096 };
    void RemoveAt(int index, int nCount = 1);
    // Removes the events at nCount indexes, given in ascending order without
    // repeats, in one pass over the array: the stream is left as RemoveAt of
    // each, from the last to the first, would leave it, and the observers
    // hear of it once (OnRemoveSorted).
    void RemoveSorted(const int* indexes, int nCount);
    void RemoveAll();
    // Copies of src's first nCount events moved by delta, each after the
    // events of equal time. 0 at the first failed insert.
    BOOL MergeFrom(const CStream& src, int nCount, long delta);
    void TemporalSort();

    // Times and properties ----------------------------------------------------

    long GetStartTime() const;
    long GetLastEventStartTime() const;
    long GetEndTime() const;
    void InvalidateEndTime() { m_bEndTimeDirty = 1; }
    long GetTimeOffset() const { return m_lTimeOffset; }
    void SetStartTime(long time);
    void SetStartSample(long sample);
    void TimeShift(long from, long delta);
    const char* GetName() const;
    void SetName(const char* name);
    uint32_t GetColor() const;
    void SetColor(uint32_t color);
    int GetPlayIndex() const { return m_nPlayIndex; }
    void SetPlayIndex(int index) { m_nPlayIndex = index; }
    void IncrementPlayIndex() { ++m_nPlayIndex; }

    // Observers: 1 when the set changed ---------------------------------------

    BOOL Advise(IStreamAdviseSink* pSink);
    BOOL Unadvise(IStreamAdviseSink* pSink);
    BOOL AdviseEvents(IStreamEventsAdviseSink* pSink);
    BOOL UnadviseEvents(IStreamEventsAdviseSink* pSink);

    // The general heap (the utility library's).
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

private:
    friend class CStreamReadLock;
    friend class CStreamPpqScaler;

    explicit CStream(CTrack* pTrack);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // What the store calls on each sibling.
    void onSetAt(int index);
    void onInsertAt(int index, int nCount);
    void onRemoveAt(int index, int nCount);
    void onRemoveSorted(const int* indexes, int nCount);
    void onEventsSwapped(int a, int b);
    void onStartAndEndTimesDirty();

    BOOL insertEvents(int index, const CEvent& event, int nCount);
    // Ends the store's open run of bulk appends, if any: the lock is given
    // back, then the track and the observers hear of the run's events.
    static void endBulkAppend(CStreamStore* store);
    // Makes event's time relative, moving the siblings back when it falls
    // before their start.
    void adjustTimeForAddedEvent(CEvent& event);
    // Adds delta to the relative times from relTime on.
    void shiftRelativeTimes(long relTime, long delta);
    // After a removal: the first stored event returns to relative 0.
    void normalizeStart();
    int indexForRelTimeGE(long relTime) const;
    void sortEvents();
    void unshareImpForStreamsBelongingToOtherSequences();
    void rebuildAudioOfSiblingSongs();

    // Store membership.
    // A new store with copies of the source's events and pOwner as its one
    // member. The copies' clips are not yet known to the song's audio side:
    // the caller adds them (addClips/addClipsOf) once pOwner's store is set,
    // or while it still stands in the source store.
    // With pSkip, the nSkip events at those indexes (ascending, without
    // repeats) are left out and the capacity is the one the rest needs.
    static CStreamStore* copyStore(const CStreamStore* pSource, CStream* pOwner, const int* pSkip = nullptr,
                                   int nSkip = 0);
    // 1 when a sibling belongs to another song (an undo snapshot's copy).
    BOOL hasSiblingInOtherSequence() const;
    // This stream and its siblings of the same song move onto a new store
    // that holds the events of theirs but those at the nSkip indexes; the
    // siblings of other songs keep the old store untouched. 0 (nothing
    // changed) when memory is short.
    BOOL moveSeqSiblingsOntoCopyWithout(const int* pSkip, int nSkip);
    BOOL linkToStore(CStreamStore* pStore);
    void leaveStore();
    void addClips();
    // The clips of pStore's events, entered for this stream.
    void addClipsOf(CStreamStore* pStore);
    void removeClips();
    void appendToTrackList();

    CTrack* m_pTrack;
    ERecordStream m_eRecord;
    long m_lTimeOffset;
    mutable long m_lEndTime;
    mutable int m_bEndTimeDirty;
    CStreamStore* m_pStore;
    int m_nPlayIndex;
    CStreamAdviseSinkPtrSet m_adviseSinks;
    int m_bDestroyNotifying;
    CStreamEventsAdviseSinkPtrSet m_eventSinks;
    int m_bEventNotifying;
};

// Holds a stream's event array still (no move, no reallocation, no time
// offset change) while a thread other than the editing one reads it.
class SEQENG_API CStreamReadLock
{
public:
    explicit CStreamReadLock(const CStream& stream);
    ~CStreamReadLock();
    CStreamReadLock(const CStreamReadLock&) = delete;
    CStreamReadLock& operator=(const CStreamReadLock&) = delete;

private:
    const CStreamStore* m_pStore;
};
