// The thread's last error and the host errors it is made from.
#include "CompatInternal.h"

#include <cerrno>
#include <cstdio>

namespace {
// Each thread has its own value, so a failure on one thread cannot overwrite what another is about
// to read.
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

void OutputDebugStringA(LPCSTR text)
{
    if (text)
        std::fputs(text, stderr);
}

namespace compat {

bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

bool FailFromErrno()
{
    // Read errno before any other host call can change it. Codes without a case of their own
    // become ERROR_INVALID_FUNCTION.
    switch (errno) {
    case ENOENT: return Fail(ERROR_FILE_NOT_FOUND);
    case ENOTDIR: return Fail(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return Fail(ERROR_ACCESS_DENIED);
    case EEXIST: return Fail(ERROR_ALREADY_EXISTS);
    case ENOTEMPTY: return Fail(ERROR_DIR_NOT_EMPTY);
    case ENOMEM: return Fail(ERROR_NOT_ENOUGH_MEMORY);
    case EBADF: return Fail(ERROR_INVALID_HANDLE);
    case ENAMETOOLONG: return Fail(ERROR_PATH_NOT_FOUND);
    default: return Fail(ERROR_INVALID_FUNCTION);
    }
}

// The fallback for kinds that do not override Wait, such as the file and search objects.
DWORD CKernelObject::Wait(DWORD)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

} // namespace compat
