// Doubly linked list of untyped pointer-size values, for sequences where
// elements come and go in the middle. Nodes come from one process-wide pool
// that grows in blocks of 64 and never shrinks, so taking and returning a node
// costs two pointer moves. A cursor remembered between calls makes walking
// the list by index, upwards or downwards, one step per call. Like the other
// containers it never owns what its values point to.
//
// Neither a list nor the pool takes a lock: insertions and removals in any
// lists of the process are made from one thread at a time.
#pragma once

#include <cstddef>
#include "util/UtilApi.h"
#include "util/containers/Collection.h"

class VLWUTIL_API CPtrList : public CCollection
{
public:
    struct VLWUTIL_API Node
    {
        Node* next;
        Node* prev;
        void* value;

        Node() : next(nullptr), prev(nullptr), value(nullptr) {}

        // The pool: a node-sized request takes a free node (allocating a block
        // of kBlockNodes first when none is free); other sizes go to the heap.
        // Null when memory is short.
        static void* operator new(size_t size) noexcept;
        static void operator delete(void* p, size_t size) noexcept;
        // Blocks stay allocated for the life of the process: nothing to do.
        static void FreeMemory();

        // Blocks allocated so far, and nodes now free in the pool.
        static int GetBlockCount();
        static int GetFreeCount();

        enum { kBlockNodes = 64 };
        // Free nodes, chained through next; shared by every list.
        static Node* m_pFreeList;

    private:
        static int m_nBlockCount;
    };

    CPtrList();
    // Any nodes still in the list go back to the pool.
    ~CPtrList() override;

    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_head.next == &m_tail; }

    // The value at index, or null outside 0..count-1.
    void* GetAt(int index) const;
    void* operator[](int index) const { return GetAt(index); }
    // Reference to the value at index; outside 0..count-1 the process-wide
    // spare slot, so a bad index never reaches a list.
    void*& ElementAt(int index);
    void*& operator[](int index) { return ElementAt(index); }

    // -1 or the count appends; 0..count-1 inserts before the node now at
    // index. 0 and nothing changed for other indexes or an exhausted pool.
    BOOL InsertAt(int index, void* p);
    // Searches forward from the node at *pIndex (null pIndex: from 0). Found:
    // 1 and *pIndex its index. Empty list or a start outside the list: 0,
    // *pIndex unchanged. Not found: 0 and *pIndex is the count.
    BOOL Find(void* p, int* pIndex);
    BOOL Remove(void* p);
    BOOL RemoveAt(int index);
    // Every node goes back to the pool.
    void RemoveAll();

    // The index the cursor stands on (-1 when none), and how many times any
    // list has walked from its head to reach an index: together they show
    // that walking in order costs one step per call.
    int GetCursorIndex() const { return m_iCursor; }
    static int GetHeadWalkCount() { return m_nHeadWalks; }

private:
    // The node at index, or null; moves the cursor (which is bookkeeping, not
    // content, hence usable on a const list).
    Node* ptrToIndex(int index) const;
    BOOL insertBefore(Node* node, int index, void* p);
    void unlinkAndDelete(Node* node);
    void clearCursor() const
    {
        m_pCursor = nullptr;
        m_iCursor = -1;
    }

    Node m_head;
    Node m_tail;
    int m_nCount;
    mutable Node* m_pCursor;
    mutable int m_iCursor;

    static int m_nHeadWalks;
};
