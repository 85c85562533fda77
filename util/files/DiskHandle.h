// The platform calls of the disk files, kept in one place. Not exported:
// CRawDiskFile and CBufDiskFile are their only users.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/files/File.h"

namespace DiskHandle {

// A handle as the mode says (normal attributes), or INVALID_HANDLE_VALUE,
// also for a mode other than OpenRead and OpenCreate.
HANDLE Open(const char* path, int mode);
BOOL Close(HANDLE handle);
// Bytes read or written by one platform call, or -1.
long Read(HANDLE handle, void* buffer, long count);
long Write(HANDLE handle, const void* buffer, long count);
// Moves the file pointer; the new position, or -1.
long Move(HANDLE handle, long offset, int from);
// The file pointer, or -1.
long Tell(HANDLE handle);

} // namespace DiskHandle
