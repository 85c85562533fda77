/*
 * Keeps allocated blocks on a doubly linked list whose header sits just before the memory handed
 * out, so one block can be unlinked without a search and the whole list freed at once.
 */
#include "src32/wnx/views/staff/engine/LayoutHeap.h"

#include <cstdlib>

namespace
{
// Keeps the record after the header aligned for any field.
constexpr size_t HeaderRoom = 2 * sizeof(void*) < alignof(std::max_align_t) ? alignof(std::max_align_t) : 2 * sizeof(void*);
} // namespace

LayoutHeap::~LayoutHeap()
{
    FreeAll();
}

void* LayoutHeap::Alloc(size_t size)
{
    // Failed attempts are counted too, so m_failAt makes exactly one numbered call fail.
    const size_t number = m_count++;
    if (m_failAt >= 0 && number == static_cast<size_t>(m_failAt))
        throw StaffOutOfMemory{};
    void* raw = std::calloc(1, HeaderRoom + size);
    if (!raw)
        throw StaffOutOfMemory{};
    Header* h = static_cast<Header*>(raw);
    h->prev = nullptr;
    h->next = m_head;
    if (m_head)
        m_head->prev = h;
    m_head = h;
    ++m_live;
    return static_cast<char*>(raw) + HeaderRoom;
}

void LayoutHeap::Free(void* block)
{
    if (!block)
        return;
    // The block must come from this heap's Alloc, since the header is found by stepping back
    // HeaderRoom bytes.
    Header* h = reinterpret_cast<Header*>(static_cast<char*>(block) - HeaderRoom);
    if (h->prev)
        h->prev->next = h->next;
    else
        m_head = h->next;
    if (h->next)
        h->next->prev = h->prev;
    --m_live;
    std::free(h);
}

void LayoutHeap::FreeAll()
{
    while (m_head)
    {
        Header* next = m_head->next;
        std::free(m_head);
        m_head = next;
    }
    m_live = 0;
}
