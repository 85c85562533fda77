/*
 * Manages one heap block of equal-sized elements by a length and a capacity rounded up to whole
 * grow steps. After construction the length changes only in SetLength, which resizes the block
 * when needed; inserting, copying and deleting go through it and move the bytes themselves. A
 * length change may move the block, so element addresses must be taken afresh afterwards.
 */
#include "util/containers/GrowBuf.h"

#include <climits>
#include <cstring>
#include "util/memory/UtilHeap.h"

CGrowBuf::CGrowBuf(int elementSize, int growStep, int shrink)
    : m_pBlock(nullptr),
      m_nLength(0),
      m_nCapacity(0),
      m_nElementSize(elementSize > 0 ? elementSize : 1),
      m_nGrowStep(growStep > 0 ? growStep : 1),
      m_bShrink(shrink)
{
}

CGrowBuf::~CGrowBuf()
{
    UtilFree(m_pBlock);
}

void* CGrowBuf::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CGrowBuf::operator delete(void* block) noexcept
{
    UtilFree(block);
}

BOOL CGrowBuf::reallocate(int capacity)
{
    if (capacity == 0) {
        UtilFree(m_pBlock);
        m_pBlock = nullptr;
        m_nCapacity = 0;
        return 1;
    }
    // The result goes into a local first, so on failure m_pBlock and m_nCapacity keep their
    // values.
    void* block = UtilReAlloc(m_pBlock, static_cast<size_t>(SizeOf(capacity)));
    if (!block)
        return 0;
    m_pBlock = static_cast<unsigned char*>(block);
    m_nCapacity = capacity;
    return 1;
}

BOOL CGrowBuf::SetLength(int length)
{
    if (length < 0)
        return 0;
    if (length == m_nLength)
        return 1;

    // Rounds up in 64 bits so that nothing overflows: length 10 with step 8 gives 17 / 8 * 8 = 16.
    // Length 0 gives 0, which frees the block if the shrink flag is set.
    const long long wanted =
        (static_cast<long long>(length) + m_nGrowStep - 1) / m_nGrowStep * m_nGrowStep;
    // SizeOf and PtrTo calculate in int, so the whole block must stay within INT_MAX bytes.
    if (wanted * m_nElementSize > INT_MAX)
        return 0;
    if (wanted > m_nCapacity || (wanted < m_nCapacity && m_bShrink)) {
        if (!reallocate(static_cast<int>(wanted)))
            return 0;
    }
    // Added elements read as zero, also where they reuse old capacity.
    if (length > m_nLength)
        std::memset(PtrTo(m_nLength), 0, static_cast<size_t>(SizeOf(length - m_nLength)));
    m_nLength = length;
    return 1;
}

BOOL CGrowBuf::Insert(int index, int count)
{
    if (index < 0 || index > m_nLength || count < 0 || count > INT_MAX - m_nLength)
        return 0;
    if (count == 0)
        return 1;
    const int oldLength = m_nLength;
    if (!SetLength(oldLength + count))
        return 0;
    if (index < oldLength)
        std::memmove(PtrTo(index + count), PtrTo(index), static_cast<size_t>(SizeOf(oldLength - index)));
    // SetLength zeroed only the new tail; the gap can still hold the old elements that were just
    // moved up.
    std::memset(PtrTo(index), 0, static_cast<size_t>(SizeOf(count)));
    return 1;
}

BOOL CGrowBuf::Copy(int dstIndex, const CGrowBuf* src, int from, int to)
{
    const int count = to - from;
    // An empty range succeeds before any other check; Delete relies on this when it removes the
    // last elements.
    if (count == 0)
        return 1;
    if (!src || count < 0 || from < 0 || to > src->m_nLength || dstIndex < 0
        || dstIndex > INT_MAX - count || src->m_nElementSize != m_nElementSize)
        return 0;
    if (dstIndex + count > m_nLength && !SetLength(dstIndex + count))
        return 0;
    // Taken after the length change: src may be this buffer, whose block may
    // just have moved.
    std::memmove(PtrTo(dstIndex), src->PtrTo(from), static_cast<size_t>(SizeOf(count)));
    return 1;
}

BOOL CGrowBuf::Copy(const CGrowBuf& src)
{
    if (&src == this)
        return 1;
    // With the flag off, SetLength(0) keeps the block, which can then be reused for src's
    // elements.
    m_bShrink = 0;
    if (!SetLength(0))
        return 0;
    if (src.m_nElementSize != m_nElementSize) {
        // The kept block was counted in the old element size; counted in the
        // new one its capacity would be wrong, so it is given up instead.
        reallocate(0);
        m_nElementSize = src.m_nElementSize;
    }
    m_bShrink = src.m_bShrink;
    return Copy(0, &src, 0, src.m_nLength);
}

BOOL CGrowBuf::Delete(int index, int count)
{
    if (index < 0 || count < 0 || count > m_nLength - index)
        return 0;
    const int length = m_nLength;
    // The tail moves down before the length drops: removing 2 of 6 elements at index 1 copies
    // elements 3 to 5 onto 1 to 3, then sets length 4.
    return Copy(index, this, index + count, length) && SetLength(length - count);
}
