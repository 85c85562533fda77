#include "util/files/MemFile.h"

#include <cstring>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

CMemFile::CMemFile(long growStep)
    : m_lGrowStep(growStep),
      m_pBlock(nullptr),
      m_lSize(0),
      m_lPosition(0),
      m_lCapacity(0)
{
}

CMemFile::~CMemFile()
{
}

BOOL CMemFile::Open(unsigned char* block, long size)
{
    m_pBlock = block;
    m_lSize = block && size > 0 ? size : 0;
    m_lCapacity = m_lSize;
    m_lPosition = 0;
    return 1;
}

BOOL CMemFile::Close(unsigned char** pBlock, long* pSize)
{
    // The slack of the geometric growth goes back: callers take the size
    // handed back as the block's. Where the shrink fails the larger block
    // serves as well.
    if (m_pBlock && m_lCapacity > m_lSize)
        reallocate(m_lSize);
    if (pBlock)
        *pBlock = m_pBlock;
    if (pSize)
        *pSize = m_lSize;
    m_pBlock = nullptr;
    m_lSize = 0;
    m_lCapacity = 0;
    m_lPosition = 0;
    return 1;
}

long CMemFile::GetPosition() const
{
    return m_lPosition;
}

long CMemFile::Seek(long offset, CFile::SeekFrom from)
{
    // Computed wide so that no offset overflows before the clamp.
    long long position;
    switch (from) {
    case FromStart:
        position = offset;
        break;
    case FromCurrent:
        position = static_cast<long long>(m_lPosition) + offset;
        break;
    case FromEnd:
        position = static_cast<long long>(m_lSize) - offset;
        break;
    default:
        return -1;
    }
    if (position < 0)
        position = 0;
    if (position > m_lSize)
        position = m_lSize;
    m_lPosition = static_cast<long>(position);
    return m_lPosition;
}

long CMemFile::Read(void* buffer, long count)
{
    if (count < 0 || !m_pBlock)
        return -1;
    const long left = m_lSize - m_lPosition;
    if (count > left)
        count = left;
    if (count > 0) {
        std::memcpy(buffer, m_pBlock + m_lPosition, static_cast<size_t>(count));
        m_lPosition += count;
    }
    return count;
}

long CMemFile::Write(const void* buffer, long count)
{
    if (count == 0)
        return 0;
    if (count < 0 || !m_pBlock)
        return -1;
    if (count > m_lSize - m_lPosition) {
        const long growth = count > m_lGrowStep ? count : m_lGrowStep;
        if (growth > 0x7FFFFFFFL - m_lSize || !grow(m_lSize + growth))
            return 0;
    }
    std::memcpy(m_pBlock + m_lPosition, buffer, static_cast<size_t>(count));
    m_lPosition += count;
    return count;
}

BOOL CMemFile::grow(long newSize)
{
    if (newSize > m_lCapacity)
    {
        // Half as much again as there is, or what is asked when more: a
        // growth by the grow step alone would copy the whole image at every
        // step. Where the larger block cannot be had, the exact one may be.
        const long long wanted = static_cast<long long>(m_lCapacity) + m_lCapacity / 2;
        const long geometric = wanted > 0x7FFFFFFFLL ? 0x7FFFFFFFL : static_cast<long>(wanted);
        if (!(geometric > newSize && reallocate(geometric)) && !reallocate(newSize))
            return 0;
    }
    // The added bytes read as zero whatever the platform's zero-fill covers.
    std::memset(m_pBlock + m_lSize, 0, static_cast<size_t>(newSize - m_lSize));
    m_lSize = newSize;
    return 1;
}

BOOL CMemFile::reallocate(long capacity)
{
    HGLOBAL handle = ::GlobalHandle(m_pBlock);
    if (!handle)
        return 0;
    ::GlobalUnlock(handle);
    HGLOBAL moved = ::GlobalReAlloc(handle, static_cast<SIZE_T>(capacity), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!moved)
    {
        m_pBlock = static_cast<unsigned char*>(::GlobalLock(handle));
        return 0;
    }
    unsigned char* block = static_cast<unsigned char*>(::GlobalLock(moved));
    if (!block)
    {
        // Not expected for a block that was just reallocated; the object
        // then refuses every further transfer instead of using a stale
        // address.
        m_pBlock = nullptr;
        m_lSize = 0;
        m_lCapacity = 0;
        m_lPosition = 0;
        return 0;
    }
    m_pBlock = block;
    m_lCapacity = capacity;
    return 1;
}
