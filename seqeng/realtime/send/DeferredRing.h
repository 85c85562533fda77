// DeferredRing: a ring of song events waiting for their time (due tick,
// event, port), for the queues that send what cannot go through the core's
// play buffers.
//
// Writers serialise on the writer lock and move the write index only after
// the entry is written; readers serialise on a lock of their own, so a
// thread that sends while the transport plays and the main thread that
// sends the rest at a stop never send one entry twice. Adding allocates
// nothing; the ring holds at most capacity - 1 entries and never
// overwrites one: an Add to a full ring stores nothing and returns FALSE.
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CEvent;

class SEQENG_API CDeferredRing
{
public:
    struct Entry
    {
        long time;
        const CEvent* event;
        int port;
        long pass;    // the caller's own mark (the loop pass it was cooked for)
        BOOL owned;   // a copy the ring frees
    };
    // Answers whether the first waiting entry is due.
    typedef BOOL (*DueProc)(const Entry& entry, void* context);
    typedef void (*SendProc)(const Entry& entry);

    explicit CDeferredRing(int capacity);
    ~CDeferredRing();
    CDeferredRing(const CDeferredRing&) = delete;
    CDeferredRing& operator=(const CDeferredRing&) = delete;

    // FALSE, with nothing kept, when the ring is full or has no memory.
    BOOL Add(long time, const CEvent* event, int port, long pass, BOOL owned);
    // Sends entries in order while the first one is due (every one when due
    // is null).
    void SendWhile(DueProc due, void* context, SendProc send);
    // Drops every waiting entry unsent.
    void Clear();
    int GetCount() const;
    int GetCapacity() const { return m_nCapacity; }

private:
    LONG next(LONG index) const { return (index + 1) % m_nCapacity; }
    static void release(Entry& entry);

    Entry* m_pEntries;
    int m_nCapacity;
    volatile LONG m_nWrite;
    volatile LONG m_nRead;
    CRITICAL_SECTION m_writers;
    CRITICAL_SECTION m_readers;
};
