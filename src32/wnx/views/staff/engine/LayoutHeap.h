// LayoutHeap: the staff view's private heap for the page's list records.
// Blocks come zero-filled; destroying the heap frees every block left at
// once, so that a layout that stopped half-way leaks nothing. A failing
// allocation raises StaffOutOfMemory, which LayoutStaffPage catches.
// Tests make a chosen allocation fail to check that path.
#pragma once

#include <cstddef>

// The layout's out-of-memory condition; code is the message's string id.
struct StaffOutOfMemory
{
    int code = 1;
};

class LayoutHeap
{
public:
    LayoutHeap() = default;
    ~LayoutHeap();
    LayoutHeap(const LayoutHeap&) = delete;
    LayoutHeap& operator=(const LayoutHeap&) = delete;

    // A zero-filled block; throws StaffOutOfMemory when none can be had.
    void* Alloc(size_t size);
    void Free(void* block);
    // Frees every block still allocated.
    void FreeAll();

    template <class T> T* New() { return static_cast<T*>(Alloc(sizeof(T))); }

    size_t LiveBlocks() const { return m_live; }
    size_t Allocations() const { return m_count; }
    // Makes the allocation numbered n (counted from now, 0 the next one) fail;
    // -1 lets every allocation succeed.
    void FailAllocation(long n) { m_failAt = n < 0 ? -1 : static_cast<long>(m_count) + n; }

private:
    struct Header
    {
        Header* prev;
        Header* next;
    };
    Header* m_head = nullptr;
    size_t m_live = 0;
    size_t m_count = 0;
    long m_failAt = -1;
};
