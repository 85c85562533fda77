/*
 * Keeps a store's event array at the size its streams ask for, from creation to freeing. Create
 * makes an empty store and sizes it through ReserveFor, which picks a block size and leaves the
 * move itself to resizeBlock. Capacity and block size are tracked apart, so a size change that the
 * present block can serve alters the capacity alone.
 */
#include "seqeng/model/streams/StreamStore.h"

#include <new>

#include "seqeng/model/streams/StreamHeap.h"

CStreamStore::CStreamStore()
    : CStreamPtrSet(16, 0),
      m_nCount(0),
      m_nCapacity(0),
      m_nBlockSlots(0),
      m_nAutoShrink(0),
      m_pEvents(nullptr),
      m_nAudCount(0),
      m_color(0xFFFFFFFFu),
      m_pBulkOwner(nullptr),
      m_nBulkStart(-1)
{
}

CStreamStore* CStreamStore::Create(int nEventsHint)
{
    CStreamStore* store = new CStreamStore;
    if (!store)
        return nullptr;
    if (!store->ReserveFor(nEventsHint < 0 ? 0 : nEventsHint))
    {
        delete store;
        return nullptr;
    }
    return store;
}

CStreamStore::~CStreamStore()
{
    for (int i = 0; i < m_nCount; ++i)
        m_pEvents[i].~CEvent();
    StreamHeapFree(m_pEvents);
}

BOOL CStreamStore::ReserveFor(int n)
{
    // The upper bound keeps CapacityFor's n + 256 within an int.
    if (n < 0 || n > MaxEvents)
        return 0;
    if (IsSizedFor(n))
        return 1;
    const int needed = CapacityFor(n);
    // The block already there serves while it has the room and is not more
    // than twice what the capacity needs (a shrink gives the rest back).
    if (m_pEvents && needed <= m_nBlockSlots && m_nBlockSlots / 2 <= needed)
    {
        m_nCapacity = needed;
        return 1;
    }
    int slots = needed;
    if (needed > m_nBlockSlots && m_nBlockSlots > 0)
    {
        // With a block of 1024 slots and n = 1024, 1280 are needed and grown is 1536;
        // CapacityFor(1535) gives 1536, where 1536 itself would round up to 1792.
        const long long grown = static_cast<long long>(m_nBlockSlots) + m_nBlockSlots / 2;
        if (grown > needed)
            slots = grown < MaxEvents ? CapacityFor(static_cast<int>(grown) - 1) : CapacityFor(MaxEvents);
    }
    // When the larger size fails, the exact one is still tried.
    if (!resizeBlock(slots) && (slots == needed || !resizeBlock(needed)))
        return 0;
    m_nCapacity = needed;
    return 1;
}

bool CStreamStore::resizeBlock(int slots)
{
    const unsigned long long bytes = static_cast<unsigned long long>(slots) * sizeof(CEvent);
    if (bytes > static_cast<size_t>(-1))
        return false;
    void* block = StreamHeapReAlloc(m_pEvents, static_cast<size_t>(bytes));
    if (!block)
        return false;
    // The slots added beyond the old block come zeroed from the heap.
    m_pEvents = static_cast<CEvent*>(block);
    m_nBlockSlots = slots;
    return true;
}
