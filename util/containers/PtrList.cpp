/*
 * Keeps values in nodes linked between two sentinel members, m_head and m_tail, so linking and
 * unlinking need no special case at either end. Lookups by index go through ptrToIndex, which uses
 * the cursor when it stands on the index or next to it and otherwise walks from the head. The
 * cursor is a node and its index held as a pair, so code that changes the links must shift or
 * clear both together.
 */
#include "util/containers/PtrList.h"

int CPtrList::m_nHeadWalks = 0;

CPtrList::CPtrList()
    : m_nCount(0), m_pCursor(nullptr), m_iCursor(-1)
{
    m_head.next = &m_tail;
    m_tail.prev = &m_head;
}

CPtrList::~CPtrList()
{
    // Nodes left behind would be lost to the pool for good.
    RemoveAll();
}

CPtrList::Node* CPtrList::ptrToIndex(int index) const
{
    if (index < 0 || index >= m_nCount) {
        clearCursor();
        return nullptr;
    }
    if (m_iCursor != -1) {
        Node* node = nullptr;
        if (index == m_iCursor)
            return m_pCursor;
        // With the cursor at 4, indexes 5 and 3 are one link away; index 7 takes the walk below,
        // seven links from the first node.
        if (index == m_iCursor + 1)
            node = m_pCursor->next;
        else if (index == m_iCursor - 1)
            node = m_pCursor->prev;
        if (node) {
            if (node == &m_head || node == &m_tail) {
                clearCursor();
                return nullptr;
            }
            m_pCursor = node;
            m_iCursor = index;
            return node;
        }
    }
    ++m_nHeadWalks;
    Node* node = m_head.next;
    for (int i = 0; i < index; ++i)
        node = node->next;
    m_pCursor = node;
    m_iCursor = index;
    return node;
}

void* CPtrList::GetAt(int index) const
{
    Node* node = ptrToIndex(index);
    return node ? node->value : nullptr;
}

void*& CPtrList::ElementAt(int index)
{
    Node* node = ptrToIndex(index);
    return node ? node->value : m_pSpareSlot;
}

BOOL CPtrList::insertBefore(Node* node, int index, void* p)
{
    Node* fresh = new Node;
    if (!fresh)
        return 0;
    fresh->value = p;
    fresh->prev = node->prev;
    fresh->next = node;
    node->prev->next = fresh;
    node->prev = fresh;
    // The cursor stays on its node, whose index rises when the insertion is at or before it:
    // cursor 3 and an insertion at 2 give 4.
    if (m_iCursor != -1 && m_iCursor >= index)
        ++m_iCursor;
    ++m_nCount;
    return 1;
}

BOOL CPtrList::InsertAt(int index, void* p)
{
    if (index == -1 || index == m_nCount)
        return insertBefore(&m_tail, m_nCount, p);
    Node* node = ptrToIndex(index);
    return node ? insertBefore(node, index, p) : 0;
}

void CPtrList::unlinkAndDelete(Node* node)
{
    if (node == m_pCursor) {
        // The following node takes over the same index.
        if (node->next == &m_tail)
            clearCursor();
        else
            m_pCursor = node->next;
    } else {
        // The removed node's index is not known here, so the cursor's index might or might not
        // shift; dropping the cursor avoids a wrong pair.
        clearCursor();
    }
    node->prev->next = node->next;
    node->next->prev = node->prev;
    delete node;
    --m_nCount;
}

BOOL CPtrList::Find(void* p, int* pIndex)
{
    int index = pIndex ? *pIndex : 0;
    Node* node = ptrToIndex(index);
    if (!node)
        return 0;
    for (; node != &m_tail; node = node->next, ++index) {
        if (node->value == p) {
            m_pCursor = node;
            m_iCursor = index;
            if (pIndex)
                *pIndex = index;
            return 1;
        }
    }
    if (pIndex)
        *pIndex = m_nCount;
    return 0;
}

BOOL CPtrList::Remove(void* p)
{
    int index = 0;
    return Find(p, &index) && RemoveAt(index);
}

BOOL CPtrList::RemoveAt(int index)
{
    Node* node = ptrToIndex(index);
    if (!node)
        return 0;
    // ptrToIndex has just put the cursor on this node, so the cursor passes to the following one
    // and repeated removal at the same index needs no new walk.
    unlinkAndDelete(node);
    return 1;
}

void CPtrList::RemoveAll()
{
    while (m_head.next != &m_tail) {
        m_pCursor = m_head.next;
        m_iCursor = 0;
        unlinkAndDelete(m_head.next);
    }
    clearCursor();
}
