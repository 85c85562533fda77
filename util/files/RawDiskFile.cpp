/*
 * Passes each file operation straight to the DiskHandle functions, with the handle as the only
 * state. INVALID_HANDLE_VALUE marks the object as closed, and the methods test for it before they
 * use the handle. The position is the platform's own file pointer, so nothing has to be flushed
 * before a seek or a close.
 */
#include "util/files/RawDiskFile.h"

#include "util/files/DiskHandle.h"

CRawDiskFile::CRawDiskFile()
    : m_hFile(INVALID_HANDLE_VALUE)
{
}

CRawDiskFile::~CRawDiskFile()
{
}

BOOL CRawDiskFile::Open(const char* path, CFile::OpenMode mode)
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        return 0;
    // A failed open stores INVALID_HANDLE_VALUE, so the object stays closed and Open can be tried
    // again.
    m_hFile = DiskHandle::Open(path, mode);
    return m_hFile != INVALID_HANDLE_VALUE;
}

BOOL CRawDiskFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return 0;
    const BOOL closed = DiskHandle::Close(m_hFile);
    // The handle is forgotten even when closing failed, so a second Close gives 0 without touching
    // it.
    m_hFile = INVALID_HANDLE_VALUE;
    return closed;
}

long CRawDiskFile::GetPosition() const
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return -1;
    return DiskHandle::Tell(m_hFile);
}

long CRawDiskFile::Seek(long offset, CFile::SeekFrom from)
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return -1;
    return DiskHandle::Move(m_hFile, offset, from);
}

long CRawDiskFile::Read(void* buffer, long count)
{
    if (count == 0)
        return 0;
    if (count < 0 || m_hFile == INVALID_HANDLE_VALUE)
        return -1;
    return DiskHandle::Read(m_hFile, buffer, count);
}

long CRawDiskFile::Write(const void* buffer, long count)
{
    if (count == 0)
        return 0;
    if (count < 0 || m_hFile == INVALID_HANDLE_VALUE)
        return -1;
    return DiskHandle::Write(m_hFile, buffer, count);
}
