/*
 * Wraps the Win32 file calls for the disk file classes and turns their failures into
 * INVALID_HANDLE_VALUE, 0 or -1. It keeps no state: the caller holds the handle, and transfers
 * start at that handle's file pointer and advance it.
 */
#include "util/files/DiskHandle.h"

namespace DiskHandle {

HANDLE Open(const char* path, int mode)
{
    if (!path)
        return INVALID_HANDLE_VALUE;
    switch (mode) {
    case CFile::OpenRead:
        // Sharing for reading only makes this fail while another handle has the file open for
        // writing.
        return ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    case CFile::OpenCreate:
        return ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    default:
        return INVALID_HANDLE_VALUE;
    }
}

BOOL Close(HANDLE handle)
{
    return ::CloseHandle(handle) ? 1 : 0;
}

long Read(HANDLE handle, void* buffer, long count)
{
    DWORD done = 0;
    if (!::ReadFile(handle, buffer, static_cast<DWORD>(count), &done, nullptr))
        return -1;
    // At the end of the file the call succeeds with no bytes, so the result is 0 and not -1.
    return static_cast<long>(done);
}

long Write(HANDLE handle, const void* buffer, long count)
{
    DWORD done = 0;
    if (!::WriteFile(handle, buffer, static_cast<DWORD>(count), &done, nullptr))
        return -1;
    return static_cast<long>(done);
}

long Move(HANDLE handle, long offset, int from)
{
    if (from != FILE_BEGIN && from != FILE_CURRENT && from != FILE_END)
        return -1;
    // Without a high part the offset is a signed 32-bit distance, so -192 from the current
    // position steps back.
    const DWORD position = ::SetFilePointer(handle, offset, nullptr, static_cast<DWORD>(from));
    // A failure gives INVALID_SET_FILE_POINTER; positions of 2 GB and more
    // are beyond the interface's long positions anyway.
    if (position > 0x7FFFFFFFu)
        return -1;
    return static_cast<long>(position);
}

long Tell(HANDLE handle)
{
    return Move(handle, 0, FILE_CURRENT);
}

} // namespace DiskHandle
