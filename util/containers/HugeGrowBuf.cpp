#include "util/containers/HugeGrowBuf.h"

#include <climits>
#include <cstring>
#include "util/memory/UtilHeap.h"

namespace {

// Largest block the buffer asks for; keeps every byte count inside an int.
const long long kMaxBlockBytes = INT_MAX;

} // namespace

CHugeGrowBuf::CHugeGrowBuf(int elementSize, int growStep, int initialCount)
    : m_pBlock(nullptr),
      m_nElementSize(elementSize > 0 ? elementSize : 1),
      m_nLength(0),
      m_nCapacity(0),
      m_nGrowStep(growStep > 0 ? growStep : 1)
{
    // Reserve the rounded initial count; the length stays 0. Should the
    // reservation fail, the buffer simply starts without a block.
    if (initialCount > 0 && resize(initialCount))
        m_nLength = 0;
}

CHugeGrowBuf::~CHugeGrowBuf()
{
    UtilFree(m_pBlock);
}

BOOL CHugeGrowBuf::resize(int length)
{
    if (length <= 0) {
        UtilFree(m_pBlock);
        m_pBlock = nullptr;
        m_nCapacity = 0;
        m_nLength = 0;
        return 1;
    }

    const long long wanted =
        (static_cast<long long>(length) + m_nGrowStep - 1) / m_nGrowStep * m_nGrowStep;
    if (wanted != m_nCapacity) {
        const long long bytes = wanted * m_nElementSize;
        if (bytes > kMaxBlockBytes)
            return 0;
        const size_t newBytes = static_cast<size_t>(bytes);
        unsigned char* block;
        if (!m_pBlock) {
            block = static_cast<unsigned char*>(UtilAllocZero(newBytes));
        } else {
            block = static_cast<unsigned char*>(UtilReAlloc(m_pBlock, newBytes));
            // Fresh capacity reads as zero; reused capacity keeps its bytes.
            const size_t oldBytes = SizeOf(m_nCapacity);
            if (block && newBytes > oldBytes)
                std::memset(block + oldBytes, 0, newBytes - oldBytes);
        }
        if (!block)
            return 0;
        m_pBlock = block;
        m_nCapacity = static_cast<int>(wanted);
    }
    m_nLength = length;
    return 1;
}

BOOL CHugeGrowBuf::InsertAt(int index, int count)
{
    if (index < 0 || index > m_nLength || count < 0 || count > INT_MAX - m_nLength)
        return 0;
    const int oldLength = m_nLength;
    if (!resize(oldLength + count))
        return 0;
    if (count > 0 && index < oldLength)
        std::memmove(PtrTo(index + count), PtrTo(index), SizeOf(oldLength - index));
    return 1;
}

BOOL CHugeGrowBuf::RemoveAt(int index, int count)
{
    if (index < 0 || index >= m_nLength || count < 0 || count > m_nLength - index)
        return 0;
    if (count == 0)
        return 1;
    const int tail = m_nLength - (index + count);
    if (tail > 0)
        std::memmove(PtrTo(index), PtrTo(index + count), SizeOf(tail));
    // A block that cannot be made smaller simply stays larger: the removal
    // itself has already happened.
    if (!resize(m_nLength - count))
        m_nLength -= count;
    return 1;
}

void CHugeGrowBuf::RemoveAll()
{
    resize(0);
}
