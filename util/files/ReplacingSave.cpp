#include "util/files/ReplacingSave.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// How many fresh names a save tries before it gives up on writing beside
// the target: half of them the target's name with a suffix, half a short
// name of their own in its folder (for names that would not fit a path, or
// a disk that takes only short names).
const int kReplacingSaveFreshTries = 16;

// The next number for a fresh name: it differs from save to save within a
// process and, started from the clock and the process, between processes.
unsigned replacingSaveNextNumber()
{
    static volatile LONG s_number = static_cast<LONG>(::GetTickCount() ^ (::GetCurrentProcessId() << 7));
    return static_cast<unsigned>(::InterlockedIncrement(&s_number)) & 0xFFFFu;
}

// The try-th fresh name for the file at target (length characters) in out:
// "<target>.~XXXX", or "<folder>\~XXXX" beside it. 0 when it does not fit.
BOOL replacingSaveFreshName(const char* target, size_t length, int attempt, char* out, size_t size)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "~%04X", replacingSaveNextNumber());
    const size_t tailLength = std::strlen(tail);
    size_t keep = length;
    if (attempt % 2 == 0)
    {
        // "." and the tail after the whole name.
        if (length + 1 + tailLength >= size)
            return 0;
        std::memcpy(out, target, length);
        out[length] = '.';
        std::memcpy(out + length + 1, tail, tailLength + 1);
        return 1;
    }
    while (keep > 0 && target[keep - 1] != '\\' && target[keep - 1] != '/' && target[keep - 1] != ':')
        --keep;
    if (keep + tailLength >= size)
        return 0;
    std::memcpy(out, target, keep);
    std::memcpy(out + keep, tail, tailLength + 1);
    return 1;
}

// Writes what the system still holds of the file at path to the disk.
bool replacingSaveFlush(const char* path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const BOOL flushed = ::FlushFileBuffers(file);
    const BOOL closed = ::CloseHandle(file);
    return flushed && closed;
}

// The file's size and last write time, which any write to it changes;
// false when there is no file at path.
bool replacingSaveStamp(const char* path, unsigned long stamp[4])
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    stamp[0] = data.nFileSizeLow;
    stamp[1] = data.nFileSizeHigh;
    stamp[2] = data.ftLastWriteTime.dwLowDateTime;
    stamp[3] = data.ftLastWriteTime.dwHighDateTime;
    return true;
}

bool replacingSaveIsFile(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

BOOL MoveAsideUnderFreshName(const char* path, char* aside, size_t size)
{
    const size_t length = std::strlen(path);
    // MoveFile never replaces a file: a name that is taken fails and the
    // next is tried.
    for (int attempt = 0; attempt < kReplacingSaveFreshTries; ++attempt)
        if (replacingSaveFreshName(path, length, attempt, aside, size) && ::MoveFileA(path, aside))
            return 1;
    return 0;
}

BOOL ReplaceFileByRenaming(const char* fresh, const char* target)
{
    const bool hadOld = replacingSaveIsFile(target);
    // The old file waits aside under a name that no file holds.
    char aside[260] = "";
    if (hadOld && !MoveAsideUnderFreshName(target, aside, sizeof aside))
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

CReplacingSave::CReplacingSave(const char* target, InPlaceQuestion ask)
    : m_oldStamp{}, m_bBeside(0), m_bTargetExisted(0), m_bDeclined(0), m_bDone(1)
{
    m_szTarget[0] = m_szWrite[0] = '\0';
    const size_t length = target ? std::strlen(target) : 0;
    // A name that does not fit a path names no file: the writer's open
    // fails as it would on it.
    if (length == 0 || length >= sizeof m_szTarget)
        return;
    std::memcpy(m_szTarget, target, length + 1);
    m_bTargetExisted = replacingSaveIsFile(target);
    if (makeFreshFile(length))
    {
        m_bBeside = 1;
        m_bDone = 0;
        return;
    }
    // No fresh file: a file at the target is written over in place only
    // when the user agrees; a new one is simply made there.
    if (m_bTargetExisted && !(ask && ask(m_szTarget)))
    {
        m_bDeclined = 1;
        return;
    }
    if (m_bTargetExisted)
        replacingSaveStamp(target, m_oldStamp);
    std::memcpy(m_szWrite, target, length + 1);
    m_bDone = 0;
}

BOOL CReplacingSave::makeFreshFile(size_t length)
{
    for (int attempt = 0; attempt < kReplacingSaveFreshTries; ++attempt)
    {
        char fresh[PathSize];
        if (!replacingSaveFreshName(m_szTarget, length, attempt, fresh, sizeof fresh))
            continue;
        // Made now, so that the choice between the two ways is taken before
        // the writer starts; CREATE_NEW leaves any file of that name alone.
        HANDLE file = ::CreateFileA(fresh, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        ::CloseHandle(file);
        std::memcpy(m_szWrite, fresh, sizeof fresh);
        return 1;
    }
    return 0;
}

CReplacingSave::~CReplacingSave()
{
    Abandon();
}

CReplacingSave::OldFile CReplacingSave::FailureLeaves() const
{
    if (!m_bTargetExisted)
        return NoOldFile;
    if (m_bBeside || !m_szWrite[0])
        return OldFileKept;
    unsigned long now[4] = {};
    return replacingSaveStamp(m_szTarget, now) && std::memcmp(now, m_oldStamp, sizeof now) == 0 ? OldFileKept
                                                                                                : OldFileDamaged;
}

CReplacingSave::CommitResult CReplacingSave::Commit()
{
    if (!m_szWrite[0])
        return NotReplaced;
    if (!m_bBeside)
    {
        const bool flushed = replacingSaveFlush(m_szWrite);
        if (flushed)
            m_bDone = 1;
        return flushed ? Committed : NotOnDisk;
    }
    if (m_bDone)
        return NotReplaced;
    if (!replacingSaveFlush(m_szWrite))
    {
        Abandon();
        return NotOnDisk;
    }
    // Windows 95 has no MoveFileEx: there the old file is moved aside
    // while the new one takes its name.
    if (!::MoveFileExA(m_szWrite, m_szTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) &&
        (::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED || !ReplaceFileByRenaming(m_szWrite, m_szTarget)))
    {
        const bool held = IsHeldOpen(m_szTarget) != 0;
        Abandon();
        return held ? InUse : NotReplaced;
    }
    m_bDone = 1;
    return Committed;
}

void CReplacingSave::Abandon()
{
    if (m_bDone)
        return;
    m_bDone = 1;
    // A file written over in place keeps what it holds: what is left of
    // it may still be of use.
    if (m_bBeside || !m_bTargetExisted)
        ::DeleteFileA(m_szWrite);
}

BOOL CReplacingSave::FailedAsInUse()
{
    const DWORD error = ::GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

BOOL CReplacingSave::IsHeldOpen(const char* path)
{
    // A replace needs the old file shared for deleting.
    HANDLE file = ::CreateFileA(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
    {
        ::CloseHandle(file);
        return 0;
    }
    return FailedAsInUse();
}
