/*
 * Keeps the blocks of a run on a doubly linked list, so that one can be unlinked without a search
 * and the destructor can release whatever is left. The free functions work on the heap last set
 * and turn a failed allocation into an error, whereas the class returns null.
 */
#include "src32/wnx/qsl/core/QslHeap.h"

#include <cstdlib>
#include <cstring>

#include "src32/wnx/qsl/core/QslError.h"

namespace qsl {

CQslHeap* g_qslScriptHeap = nullptr;

CQslHeap::~CQslHeap()
{
    while (m_first)
    {
        Block* next = m_first->next;
        std::free(m_first);
        m_first = next;
    }
}

// Works only for the exact pointer Alloc returned.
CQslHeap::Block* CQslHeap::HeaderOf(void* block)
{
    return reinterpret_cast<Block*>(static_cast<unsigned char*>(block) - offsetof(Block, data));
}

void* CQslHeap::Alloc(size_t size)
{
    // Leaves room for the header, so the sum passed to calloc cannot wrap.
    if (size > static_cast<size_t>(-1) / 2)
        return nullptr;
    // A size of 0 still gets one byte; the zero fill also leaves previous null, which marks the
    // first block.
    Block* header = static_cast<Block*>(std::calloc(1, offsetof(Block, data) + (size ? size : 1)));
    if (!header)
        return nullptr;
    header->size = size;
    header->next = m_first;
    if (m_first)
        m_first->previous = header;
    m_first = header;
    ++m_count;
    return header->data;
}

void CQslHeap::Free(void* block)
{
    if (!block)
        return;
    Block* header = HeaderOf(block);
    if (header->previous)
        header->previous->next = header->next;
    else
        m_first = header->next;
    if (header->next)
        header->next->previous = header->previous;
    --m_count;
    std::free(header);
}

char* CQslHeap::Duplicate(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(Alloc(length + 1));
    if (copy)
        std::memcpy(copy, text, length);
    return copy;
}

void SetQslScriptHeap(CQslHeap* heap) { g_qslScriptHeap = heap; }

void* QslAlloc(size_t size)
{
    void* block = g_qslScriptHeap ? g_qslScriptHeap->Alloc(size) : nullptr;
    if (!block)
        ThrowQslError(QslErrOutOfMemory, nullptr);
    return block;
}

char* QslDuplicate(const char* text, size_t length)
{
    // The extra byte stays zero from the allocation and ends the copy, so text needs no terminator
    // at length.
    char* copy = static_cast<char*>(QslAlloc(length + 1));
    std::memcpy(copy, text, length);
    return copy;
}

char* QslDuplicate(const char* text)
{
    return QslDuplicate(text, std::strlen(text));
}

void QslFree(void* block)
{
    if (g_qslScriptHeap)
        g_qslScriptHeap->Free(block);
}

} // namespace qsl
