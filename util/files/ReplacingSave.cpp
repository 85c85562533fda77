#include "util/files/ReplacingSave.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

namespace {

const char kReplacingSaveSuffix[] = ".new";
// Where the old file waits while the new one takes its name, on a system
// that cannot replace a file in one step.
const char kReplacingSaveAsideSuffix[] = ".old";

// Writes what the system still holds of the file at path to the disk.
bool ReplacingSaveFlush(const char* path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const BOOL flushed = ::FlushFileBuffers(file);
    const BOOL closed = ::CloseHandle(file);
    return flushed && closed;
}

} // namespace

BOOL ReplaceFileByRenaming(const char* fresh, const char* target)
{
    char aside[260];
    const size_t length = std::strlen(target);
    if (length + sizeof kReplacingSaveAsideSuffix > sizeof aside)
        return 0;
    std::memcpy(aside, target, length);
    std::memcpy(aside + length, kReplacingSaveAsideSuffix, sizeof kReplacingSaveAsideSuffix);
    const DWORD attributes = ::GetFileAttributesA(target);
    const bool hadOld = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    ::DeleteFileA(aside);
    if (hadOld && !::MoveFileA(target, aside))
        return 0;
    if (!::MoveFileA(fresh, target))
    {
        if (hadOld)
            ::MoveFileA(aside, target);
        return 0;
    }
    if (hadOld)
        ::DeleteFileA(aside);
    return 1;
}

CReplacingSave::CReplacingSave(const char* target)
    : m_bBeside(0), m_bTargetExisted(0), m_bDone(0)
{
    m_szTarget[0] = m_szWrite[0] = '\0';
    const size_t length = target ? std::strlen(target) : 0;
    if (length == 0 || length >= sizeof m_szTarget)
    {
        // Nothing to replace by a name that does not fit: the plain write
        // fails or succeeds as it would.
        if (target)
            lstrcpynA(m_szWrite, target, sizeof m_szWrite);
        m_bDone = 1;
        return;
    }
    std::memcpy(m_szTarget, target, length + 1);
    std::memcpy(m_szWrite, target, length + 1);
    const DWORD attributes = ::GetFileAttributesA(target);
    m_bTargetExisted = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    m_bDone = 1;
    if (length + sizeof kReplacingSaveSuffix > sizeof m_szWrite)
        return;
    char beside[PathSize];
    std::memcpy(beside, target, length);
    std::memcpy(beside + length, kReplacingSaveSuffix, sizeof kReplacingSaveSuffix);
    // Made now, so that the choice between the two ways is taken before the
    // writer starts: a folder that refuses it gets the plain write.
    HANDLE file = ::CreateFileA(beside, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    ::CloseHandle(file);
    std::memcpy(m_szWrite, beside, sizeof beside);
    m_bBeside = 1;
    m_bDone = 0;
}

CReplacingSave::~CReplacingSave()
{
    Abandon();
}

CReplacingSave::CommitResult CReplacingSave::Commit()
{
    if (!m_bBeside)
        return ReplacingSaveFlush(m_szWrite) ? Committed : NotOnDisk;
    if (m_bDone)
        return NotReplaced;
    if (!ReplacingSaveFlush(m_szWrite))
    {
        Abandon();
        return NotOnDisk;
    }
    // Windows 95 has no MoveFileEx: there the old file is moved aside
    // while the new one takes its name.
    if (!::MoveFileExA(m_szWrite, m_szTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) &&
        (::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED || !ReplaceFileByRenaming(m_szWrite, m_szTarget)))
    {
        Abandon();
        return NotReplaced;
    }
    m_bDone = 1;
    return Committed;
}

void CReplacingSave::Abandon()
{
    if (m_bDone)
        return;
    m_bDone = 1;
    ::DeleteFileA(m_szWrite);
}
