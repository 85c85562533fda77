/*
 * Gives buffered access to one disk file through a single buffer, which holds either bytes read
 * ahead or bytes waiting to be written, as m_nState says. The platform's file pointer thus runs
 * ahead of the logical position while unread bytes remain, and behind it while written bytes are
 * pending. A real seek or a change of direction first empties the buffer, which brings the two
 * together again. Open must come first and Close last, since Close writes the final pending bytes.
 */
#include "util/files/BufDiskFile.h"

#include <cstring>

#include "util/files/DiskHandle.h"
#include "util/memory/UtilHeap.h"

namespace {

// Step by which Open lowers the buffer size while the allocation fails.
const long kAllocationStep = 1024;

} // namespace

CBufDiskFile::CBufDiskFile(long bufferSize)
    : m_hFile(INVALID_HANDLE_VALUE),
      m_nState(Idle),
      m_pBuffer(nullptr),
      m_lBufferSize(bufferSize),
      m_nBufferPos(0),
      m_nBufferFill(0)
{
}

CBufDiskFile::~CBufDiskFile()
{
    UtilFree(m_pBuffer);
}

BOOL CBufDiskFile::Open(const char* path, CFile::OpenMode mode)
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        return 0;
    HANDLE handle = DiskHandle::Open(path, mode);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;

    long size = m_lBufferSize;
    unsigned char* buffer = nullptr;
    // Starting from 8192 the sizes tried are 8192, 7168 and so on down to 1024; the next would be
    // 0, which ends the loop without a buffer.
    while (size > 0 && !(buffer = static_cast<unsigned char*>(UtilAlloc(static_cast<size_t>(size)))))
        size -= kAllocationStep;
    if (!buffer) {
        DiskHandle::Close(handle);
        return 0;
    }

    m_hFile = handle;
    m_pBuffer = buffer;
    m_lBufferSize = size;
    m_nBufferPos = 0;
    m_nBufferFill = 0;
    m_nState = Idle;
    return 1;
}

BOOL CBufDiskFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return 0;
    BOOL ok = 1;
    // A failed flush only lowers the result: the handle and the buffer are still released, so the
    // object can be opened again.
    if (m_nState == Writing && !flushWriteBuffer())
        ok = 0;
    if (!DiskHandle::Close(m_hFile))
        ok = 0;
    m_hFile = INVALID_HANDLE_VALUE;
    UtilFree(m_pBuffer);
    m_pBuffer = nullptr;
    m_nBufferPos = 0;
    m_nBufferFill = 0;
    m_nState = Idle;
    return ok;
}

long CBufDiskFile::GetPosition() const
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return -1;
    const long pointer = DiskHandle::Tell(m_hFile);
    if (pointer < 0)
        return -1;
    // With 8192 bytes read from the start and 100 of them consumed, the pointer is at 8192 and the
    // result is 8192 - 8092 = 100.
    if (m_nState == Reading)
        return pointer - (m_nBufferFill - m_nBufferPos);
    return pointer + m_nBufferPos;
}

long CBufDiskFile::Seek(long offset, CFile::SeekFrom from)
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return -1;
    // Merely asking for the position keeps the buffered bytes.
    if (from == FromCurrent && offset == 0)
        return GetPosition();
    // A move from the current position counts from the platform's pointer, so that must equal the
    // logical position first.
    if (!settleBuffer())
        return -1;
    return DiskHandle::Move(m_hFile, offset, from);
}

long CBufDiskFile::Read(void* buffer, long count)
{
    if (count == 0)
        return 0;
    if (count < 0 || m_hFile == INVALID_HANDLE_VALUE)
        return -1;
    // The flush leaves position and fill at 0, so the test below finds nothing buffered and goes
    // to the file.
    if (m_nState == Writing && !flushWriteBuffer())
        return -1;
    m_nState = Reading;

    // A request the buffer cannot meet in full is read afresh: with 8000 of 8192 bytes consumed,
    // asking for 500 moves the pointer back by 192 and refills from there.
    if (count > m_nBufferFill - m_nBufferPos) {
        // Unread bytes are given back, so the file pointer is the logical
        // position again.
        const int unread = m_nBufferFill - m_nBufferPos;
        if (unread > 0 && DiskHandle::Move(m_hFile, -unread, FILE_CURRENT) < 0)
            return -1;
        m_nBufferPos = 0;
        m_nBufferFill = 0;

        if (count > m_lBufferSize)
            return DiskHandle::Read(m_hFile, buffer, count);

        const long got = DiskHandle::Read(m_hFile, m_pBuffer, m_lBufferSize);
        if (got < 0)
            return -1;
        m_nBufferFill = static_cast<int>(got);
        if (count > got)
            count = got;
    }

    std::memcpy(buffer, m_pBuffer + m_nBufferPos, static_cast<size_t>(count));
    m_nBufferPos += static_cast<int>(count);
    return count;
}

long CBufDiskFile::Write(const void* buffer, long count)
{
    if (count == 0)
        return 0;
    if (count < 0 || m_hFile == INVALID_HANDLE_VALUE)
        return -1;
    if (m_nState == Reading && !emptyReadBuffer())
        return -1;
    m_nState = Writing;

    // With 8000 of 8192 bytes pending, 500 more do not fit: the 8000 are written out and the 500
    // start the buffer anew.
    if (count > m_lBufferSize - m_nBufferPos) {
        if (m_nBufferPos > 0) {
            if (DiskHandle::Write(m_hFile, m_pBuffer, m_nBufferPos) != m_nBufferPos)
                return 0;
            m_nBufferPos = 0;
        }
        if (count > m_lBufferSize)
            return DiskHandle::Write(m_hFile, buffer, count);
    }

    std::memcpy(m_pBuffer + m_nBufferPos, buffer, static_cast<size_t>(count));
    m_nBufferPos += static_cast<int>(count);
    return count;
}

BOOL CBufDiskFile::flushWriteBuffer()
{
    if (m_nBufferPos > 0 && DiskHandle::Write(m_hFile, m_pBuffer, m_nBufferPos) != m_nBufferPos)
        return 0;
    m_nBufferPos = 0;
    m_nBufferFill = 0;
    return 1;
}

BOOL CBufDiskFile::emptyReadBuffer()
{
    if (m_nBufferPos < m_nBufferFill) {
        const long pointer = DiskHandle::Tell(m_hFile);
        if (pointer < 0)
            return 0;
        const long logical = pointer + m_nBufferPos - m_nBufferFill;
        if (DiskHandle::Move(m_hFile, logical, FILE_BEGIN) != logical)
            return 0;
    }
    m_nBufferPos = 0;
    m_nBufferFill = 0;
    return 1;
}

BOOL CBufDiskFile::settleBuffer()
{
    if (m_nState == Writing)
        return flushWriteBuffer();
    if (m_nState == Reading)
        return emptyReadBuffer();
    return 1;
}
