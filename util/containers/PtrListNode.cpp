// The node pool of CPtrList.
#include "util/containers/PtrList.h"

#include "util/memory/UtilHeap.h"

CPtrList::Node* CPtrList::Node::m_pFreeList = nullptr;
int CPtrList::Node::m_nBlockCount = 0;

void* CPtrList::Node::operator new(size_t size) noexcept
{
    // The same size test in operator delete sends memory back to where it came from; the two must
    // stay in step.
    if (size != sizeof(Node))
        return UtilAlloc(size);
    if (!m_pFreeList) {
        Node* block = static_cast<Node*>(UtilAlloc(kBlockNodes * sizeof(Node)));
        if (!block)
            return nullptr;
        // Chain the block's nodes in address order; the last one ends the list.
        for (int i = 0; i < kBlockNodes - 1; ++i)
            block[i].next = &block[i + 1];
        block[kBlockNodes - 1].next = nullptr;
        // Runs only when the free list is empty, so replacing its head loses no node.
        m_pFreeList = block;
        ++m_nBlockCount;
    }
    Node* node = m_pFreeList;
    m_pFreeList = node->next;
    return node;
}

void CPtrList::Node::operator delete(void* p, size_t size) noexcept
{
    if (!p)
        return;
    if (size != sizeof(Node)) {
        UtilFree(p);
        return;
    }
    Node* node = static_cast<Node*>(p);
    // This overwrites the node's own link, so a caller must read next before deleting. The node
    // freed last is handed out first.
    node->next = m_pFreeList;
    m_pFreeList = node;
}

void CPtrList::Node::FreeMemory()
{
}

int CPtrList::Node::GetBlockCount()
{
    return m_nBlockCount;
}

int CPtrList::Node::GetFreeCount()
{
    int count = 0;
    // Counts by walking the chain, so the cost grows with the number of free nodes.
    for (const Node* node = m_pFreeList; node; node = node->next)
        ++count;
    return count;
}
