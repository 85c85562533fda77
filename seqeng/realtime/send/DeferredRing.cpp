/*
 * Keeps events in a fixed circular array until a reader finds them due. Add fills the slot at the
 * write index and then publishes it by moving that index; SendWhile takes entries from the read
 * index, and equal indexes mean empty. An owned event belongs to the ring once Add returns TRUE
 * and is deleted after sending or in Clear; when Add returns FALSE it stays with the caller.
 */
#include "seqeng/realtime/send/DeferredRing.h"

#include "seqeng/model/events/Event.h"

#include <new>

namespace
{
class DeferredRingHold
{
public:
    explicit DeferredRingHold(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~DeferredRingHold() { LeaveCriticalSection(&m_section); }
    DeferredRingHold(const DeferredRingHold&) = delete;
    DeferredRingHold& operator=(const DeferredRingHold&) = delete;

private:
    CRITICAL_SECTION& m_section;
};
} // namespace

// At least 2 slots are needed, because one slot always stays free: with a single slot the ring
// could store nothing.
CDeferredRing::CDeferredRing(int capacity)
    : m_pEntries(new (std::nothrow) Entry[capacity > 1 ? capacity : 2]()), m_nCapacity(capacity > 1 ? capacity : 2),
      m_nWrite(0), m_nRead(0)
{
    if (!m_pEntries)
        m_nCapacity = 1;  // every Add finds the ring full
    InitializeCriticalSection(&m_writers);
    InitializeCriticalSection(&m_readers);
}

CDeferredRing::~CDeferredRing()
{
    Clear();
    delete[] m_pEntries;
    DeleteCriticalSection(&m_readers);
    DeleteCriticalSection(&m_writers);
}

void CDeferredRing::release(Entry& entry)
{
    if (entry.owned)
        delete entry.event;
    entry.event = nullptr;
    entry.owned = FALSE;
}

BOOL CDeferredRing::Add(long time, const CEvent* event, int port, long pass, BOOL owned)
{
    if (!event || !m_pEntries)
        return FALSE;
    DeferredRingHold hold(m_writers);
    const LONG write = m_nWrite;
    // With capacity 4, read 0 and write 3, the next write index is 0 again, so the ring is full
    // with 3 entries.
    if (next(write) == m_nRead)
        return FALSE;
    m_pEntries[write] = Entry{time, event, port, pass, owned};
    InterlockedExchange(&m_nWrite, next(write));
    return TRUE;
}

void CDeferredRing::SendWhile(DueProc due, void* context, SendProc send)
{
    if (!m_pEntries)
        return;
    DeferredRingHold hold(m_readers);
    while (m_nRead != m_nWrite)
    {
        Entry& entry = m_pEntries[m_nRead];
        if (due && !due(entry, context))
            break;
        // The entry leaves the ring before it is sent: a send that fails
        // with an exception never sends it again.
        Entry taken = entry;
        entry.event = nullptr;
        entry.owned = FALSE;
        InterlockedExchange(&m_nRead, next(m_nRead));
        // The destructor frees an owned event on both ways out, after a normal send and when send
        // throws.
        struct Release
        {
            Entry& entry;
            ~Release() { release(entry); }
        } done{taken};
        send(taken);
    }
}

void CDeferredRing::Clear()
{
    if (!m_pEntries)
        return;
    // Both indexes are reset, so both sides must be kept out.
    DeferredRingHold readers(m_readers);
    DeferredRingHold writers(m_writers);
    for (LONG i = m_nRead; i != m_nWrite; i = next(i))
        release(m_pEntries[i]);
    InterlockedExchange(&m_nRead, 0);
    InterlockedExchange(&m_nWrite, 0);
}

int CDeferredRing::GetCount() const
{
    // Adding the capacity keeps the difference from going negative after a wrap: with capacity
    // 128, write 2 and read 126, the count is 4.
    return static_cast<int>((m_nWrite - m_nRead + m_nCapacity) % m_nCapacity);
}
