#include "seqeng/model/streams/StreamStore.h"

#include <new>

#include "seqeng/model/streams/StreamHeap.h"

CStreamStore::CStreamStore()
    : CStreamPtrSet(16, 0),
      m_nCount(0),
      m_nCapacity(0),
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
    if (n < 0 || n > MaxEvents)
        return 0;
    if (IsSizedFor(n))
        return 1;
    const int needed = CapacityFor(n);
    const unsigned long long bytes = static_cast<unsigned long long>(needed) * sizeof(CEvent);
    if (bytes > static_cast<size_t>(-1))
        return 0;
    void* block = StreamHeapReAlloc(m_pEvents, static_cast<size_t>(bytes));
    if (!block)
        return 0;
    // The slots added beyond the old capacity come zeroed from the heap.
    m_pEvents = static_cast<CEvent*>(block);
    m_nCapacity = needed;
    return 1;
}
