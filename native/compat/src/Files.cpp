// Files over the host's file descriptors, with the platform's rules where the
// engine relies on them: folders cannot be opened as files, and read-only
// files cannot be written or deleted (also by root, who the host would let).
#include "CompatInternal.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// An open file behind a handle. It owns the descriptor: deleting the object, as CloseHandle does,
// closes it, so the number from Fd() must not be closed or kept by anyone else.
class CFileObject : public compat::CKernelObject
{
public:
    explicit CFileObject(int fd) : m_fd(fd) {}
    ~CFileObject() override { close(m_fd); }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// A file counts as read-only when nobody has a write bit: 0444 is read-only, 0644 is not. The mode
// bits are tested, not the caller's rights, so the answer is the same for every user.
bool IsReadOnly(const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// 100-nanosecond intervals from 1601 to 1970.
const long long kUnixEpochIn100ns = 116444736000000000LL;

FILETIME FileTimeOf(const struct timespec& time)
{
    // One second is 10,000,000 ticks and one tick is 100 ns. One second and 500 ns after the start
    // of 1970 gives 116444736000000000 + 10000000 + 5 = 116444736010000005, which is then split
    // into two 32-bit halves.
    const unsigned long long ticks =
        static_cast<unsigned long long>(kUnixEpochIn100ns + static_cast<long long>(time.tv_sec) * 10000000LL
                                        + time.tv_nsec / 100);
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return result;
}

struct timespec TimespecOf(const FILETIME& time)
{
    // The reverse of FileTimeOf: join the halves, then move the origin from 1601 to 1970.
    // 15,000,000 ticks past 1970 become 1 second and 5,000,000 * 100 = 500,000,000 ns.
    const long long ticks = static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32)
                                                   | time.dwLowDateTime) - kUnixEpochIn100ns;
    struct timespec result;
    result.tv_sec = static_cast<time_t>(ticks / 10000000LL);
    result.tv_nsec = static_cast<long>((ticks % 10000000LL) * 100);
    return result;
}

DWORD AttributesOf(const struct stat& info)
{
    // A folder never gets the archive attribute and a file always does, so the result is never
    // zero.
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY | (IsReadOnly(info) ? FILE_ATTRIBUTE_READONLY : 0);
    return IsReadOnly(info) ? FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_ARCHIVE;
}

// ERROR_PATH_NOT_FOUND when the folder of a missing file is missing too, as
// the platform tells the two apart.
bool FailMissing(const std::string& host)
{
    // For "a/b.txt" the folder "a" is looked up. A name without a slash, or with its only slash in
    // front, lies in the current folder or the root, so there is no parent to test and the file
    // itself is what is missing.
    const size_t slash = host.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        struct stat info;
        if (stat(host.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return compat::Fail(ERROR_PATH_NOT_FOUND);
    }
    return compat::Fail(ERROR_FILE_NOT_FOUND);
}

bool FailOpen(const std::string& host)
{
    // Must run directly after the failed open, while errno is still its own. Only ENOENT needs the
    // closer look at the parent folder.
    return errno == ENOENT ? FailMissing(host) : compat::FailFromErrno();
}

} // namespace

int compat::FileDescriptorOf(HANDLE file)
{
    // ObjectOf has already set the last error when it gives null, so callers only need to test for
    // -1.
    CFileObject* object = compat::ObjectOf<CFileObject>(file);
    return object ? object->Fd() : -1;
}

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flags, HANDLE)
{
    if (!path || !*path) {
        compat::Fail(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const std::string host = compat::HostPath(path);
    const bool writing = (access & GENERIC_WRITE) != 0;
    // Without GENERIC_WRITE the file is opened for reading, even when GENERIC_READ is not asked
    // for either.
    int mode = writing ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
    // O_EXCL keeps CREATE_NEW honest if the file appears between the stat below and the open.
    // OPEN_EXISTING and TRUNCATE_EXISTING leave out O_CREAT, so a missing file makes them fail.
    switch (disposition) {
    case CREATE_NEW: mode |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: mode |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: mode |= O_CREAT; break;
    case TRUNCATE_EXISTING: mode |= O_TRUNC; break;
    default:
        compat::Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }

    struct stat info;
    // These checks must come before open: the host would open a folder for reading, and O_TRUNC
    // would already have emptied the file. A failing stat is no error yet, as open then creates
    // the file or reports why it cannot.
    if (stat(host.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            compat::Fail(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        if (disposition == CREATE_NEW) {
            compat::Fail(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        // Truncating changes the file too, so CREATE_ALWAYS and TRUNCATE_EXISTING are refused on a
        // read-only file even when only reading was asked for.
        if (IsReadOnly(info) && (writing || (mode & O_TRUNC))) {
            compat::Fail(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
    }
    // Used by the host only when open creates the file, and narrowed there by the process's umask.
    // With 0444 the new descriptor can still be written through; the mode applies to later opens.
    const mode_t permissions = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // O_CLOEXEC keeps the descriptor from leaking into programs this process starts.
    const int fd = open(host.c_str(), mode | O_CLOEXEC, permissions);
    if (fd < 0) {
        FailOpen(host);
        return INVALID_HANDLE_VALUE;
    }
    // The platform reports an existing file that was opened or replaced.
    SetLastError(0);
    // The caller owns the object and gives it up with CloseHandle.
    return new CFileObject(fd);
}

BOOL CloseHandle(HANDLE handle)
{
    // Asking for the base type accepts every kind of object of the layer. The virtual destructor
    // then releases what the derived type holds, such as a file's descriptor.
    compat::CKernelObject* object = compat::ObjectOf<compat::CKernelObject>(handle);
    if (!object)
        return FALSE;
    delete object;
    return TRUE;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD done, void*)
{
    if (done)
        *done = 0;
    CFileObject* object = compat::ObjectOf<CFileObject>(file);
    if (!object)
        return FALSE;
    char* to = static_cast<char*>(buffer);
    DWORD total = 0;
    // The host may deliver fewer bytes than asked, so reading goes on until the count is met or
    // the file ends. Asking for 100 bytes with 30 left gives TRUE and a count of 30; at the end of
    // the file it gives TRUE and 0.
    while (total < count) {
        const ssize_t got = read(object->Fd(), to + total, count - total);
        if (got < 0) {
            // A signal interrupted the call before any data came; the same request is made again.
            if (errno == EINTR)
                continue;
            return compat::FailFromErrno();
        }
        if (got == 0)
            break;
        total += static_cast<DWORD>(got);
    }
    if (done)
        *done = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, void*)
{
    if (done)
        *done = 0;
    CFileObject* object = compat::ObjectOf<CFileObject>(file);
    if (!object)
        return FALSE;
    const char* from = static_cast<const char*>(buffer);
    DWORD total = 0;
    // A host write may take only part of the data; the rest is sent from where it stopped.
    while (total < count) {
        const ssize_t put = write(object->Fd(), from + total, count - total);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            // Tells the caller how much reached the file before the failure.
            if (done)
                *done = total;
            return compat::FailFromErrno();
        }
        total += static_cast<DWORD>(put);
    }
    if (done)
        *done = total;
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD method)
{
    CFileObject* object = compat::ObjectOf<CFileObject>(file);
    if (!object)
        return FALSE;
    // The -1 marks an unknown method, which is refused before the file position is touched.
    const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR
                       : method == FILE_END ? SEEK_END : -1;
    if (whence < 0)
        return compat::Fail(ERROR_INVALID_PARAMETER);
    // A target before the start of the file fails and leaves the position as it was. A target past
    // the end is allowed and does not grow the file by itself.
    const off64_t position = lseek64(object->Fd(), distance.QuadPart, whence);
    if (position < 0)
        return compat::Fail(ERROR_INVALID_PARAMETER);
    if (newPosition)
        newPosition->QuadPart = position;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method)
{
    LARGE_INTEGER move;
    // With a high part, distance is only the low half of a 64-bit number and its sign bit is plain
    // data: -1 with a high part of 0 moves 4294967295 bytes forward. Without one, distance is
    // signed, so -1 moves one byte back.
    if (distanceHigh) {
        move.LowPart = static_cast<DWORD>(distance);
        move.HighPart = *distanceHigh;
    } else {
        move.QuadPart = distance;
    }
    LARGE_INTEGER position;
    if (!SetFilePointerEx(file, move, &position, method))
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh) {
        *distanceHigh = position.HighPart;
    } else if (position.QuadPart > 0xFFFFFFFFLL) {
        // Without a high part the position must fit 32 bits.
        compat::Fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A valid low half can be 0xFFFFFFFF, the same value as INVALID_SET_FILE_POINTER. The cleared
    // last error lets the caller tell that position from a failure.
    SetLastError(0);
    return position.LowPart;
}

BOOL SetEndOfFile(HANDLE file)
{
    CFileObject* object = compat::ObjectOf<CFileObject>(file);
    if (!object)
        return FALSE;
    // A seek by zero only asks for the position. ftruncate64 then cuts the file there, or extends
    // it with zeros when the position lies past the end; the position itself stays.
    const off64_t position = lseek64(object->Fd(), 0, SEEK_CUR);
    if (position < 0 || ftruncate64(object->Fd(), position) != 0)
        return compat::FailFromErrno();
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    CFileObject* object = compat::ObjectOf<CFileObject>(file);
    if (!object)
        return FALSE;
    // The host gives EINVAL for descriptors that cannot be synchronised, such as pipes. There is
    // nothing to flush to disk then, so this counts as success.
    return fsync(object->Fd()) == 0 || errno == EINVAL ? TRUE : compat::FailFromErrno();
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size)
{
    CFileObject* object = compat::ObjectOf<CFileObject>(file);
    if (!object)
        return FALSE;
    struct stat64 info;
    if (fstat64(object->Fd(), &info) != 0)
        return compat::FailFromErrno();
    size->QuadPart = info.st_size;
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD high)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        return INVALID_FILE_ATTRIBUTES;
    // A size of 5 GB gives 1 in the high part and 1073741824 as the result. A caller that passes
    // no high part gets the low half alone.
    if (high)
        *high = static_cast<DWORD>(size.HighPart);
    return size.LowPart;
}

BOOL GetFileTime(HANDLE file, LPFILETIME created, LPFILETIME accessed, LPFILETIME written)
{
    CFileObject* object = compat::ObjectOf<CFileObject>(file);
    if (!object)
        return FALSE;
    struct stat info;
    if (fstat(object->Fd(), &info) != 0)
        return compat::FailFromErrno();
    // The stat structure has no creation time, so the last write time stands in for it, as in
    // GetFileAttributesExA.
    if (created)
        *created = FileTimeOf(info.st_mtim);
    if (accessed)
        *accessed = FileTimeOf(info.st_atim);
    if (written)
        *written = FileTimeOf(info.st_mtim);
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* accessed, const FILETIME* written)
{
    CFileObject* object = compat::ObjectOf<CFileObject>(file);
    if (!object)
        return FALSE;
    // UTIME_OMIT tells the host to leave that time alone, so a null argument changes nothing. The
    // creation time is ignored, since futimens sets only the access and write times.
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    if (accessed)
        times[0] = TimespecOf(*accessed);
    if (written)
        times[1] = TimespecOf(*written);
    return futimens(object->Fd(), times) == 0 ? TRUE : compat::FailFromErrno();
}

BOOL DeleteFileA(LPCSTR path)
{
    const std::string host = compat::HostPath(path);
    struct stat info;
    if (stat(host.c_str(), &info) != 0)
        return FailMissing(host);
    // On the host, deleting needs write permission on the folder, not on the file, so unlink alone
    // would remove a read-only file.
    if (S_ISDIR(info.st_mode) || IsReadOnly(info))
        return compat::Fail(ERROR_ACCESS_DENIED);
    return unlink(host.c_str()) == 0 ? TRUE : compat::FailFromErrno();
}

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists)
{
    const std::string source = compat::HostPath(from);
    const std::string target = compat::HostPath(to);
    struct stat info;
    if (stat(source.c_str(), &info) != 0)
        return FailMissing(source);
    if (S_ISDIR(info.st_mode))
        return compat::Fail(ERROR_ACCESS_DENIED);
    struct stat existing;
    // The target is examined before it is opened, because O_TRUNC would empty it at once.
    if (stat(target.c_str(), &existing) == 0) {
        if (failIfExists)
            return compat::Fail(ERROR_FILE_EXISTS);
        if (S_ISDIR(existing.st_mode) || IsReadOnly(existing))
            return compat::Fail(ERROR_ACCESS_DENIED);
    }
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return FailOpen(source);
    const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        // The source is already open here and must be closed on this way out as well.
        close(in);
        return FailOpen(target);
    }
    char chunk[65536];
    bool ok = true;
    for (;;) {
        // Copies in pieces of up to 64 KB until a read gives 0. A write that takes less than the
        // whole piece ends the copy as a failure.
        const ssize_t got = read(in, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0 || write(out, chunk, static_cast<size_t>(got)) != got) {
            ok = false;
            break;
        }
    }
    close(in);
    // Closing can report a write error the host had held back, so the copy only counts as good
    // after it. The explicit chmod that follows is needed because the umask may have removed bits
    // when the file was created.
    if (close(out) != 0)
        ok = false;
    // The copy keeps the source's attributes (read-only included).
    if (ok)
        chmod(target.c_str(), info.st_mode & 0777);
    return ok ? TRUE : compat::FailFromErrno();
}

BOOL MoveFileA(LPCSTR from, LPCSTR to)
{
    const std::string source = compat::HostPath(from);
    const std::string target = compat::HostPath(to);
    struct stat info;
    if (stat(source.c_str(), &info) != 0)
        return FailMissing(source);
    // Unlike rename, the platform never replaces an existing file.
    if (stat(target.c_str(), &info) == 0)
        return compat::Fail(ERROR_ALREADY_EXISTS);
    return rename(source.c_str(), target.c_str()) == 0 ? TRUE : compat::FailFromErrno();
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags)
{
    // Without the replace flag, MoveFileA refuses a target that exists.
    if (!(flags & MOVEFILE_REPLACE_EXISTING))
        return MoveFileA(from, to);
    const std::string source = compat::HostPath(from);
    const std::string target = compat::HostPath(to);
    struct stat info;
    if (stat(source.c_str(), &info) != 0)
        return FailMissing(source);
    struct stat existing;
    // The host's rename would replace a read-only file without complaint, so the target is checked
    // first. A missing target is fine.
    if (stat(target.c_str(), &existing) == 0 && (S_ISDIR(existing.st_mode) || IsReadOnly(existing)))
        return compat::Fail(ERROR_ACCESS_DENIED);
    return rename(source.c_str(), target.c_str()) == 0 ? TRUE : compat::FailFromErrno();
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    const std::string host = compat::HostPath(path);
    if (mkdir(host.c_str(), 0777) == 0)
        return TRUE;
    // For mkdir, ENOENT means that a parent folder is missing. FailFromErrno would call that a
    // missing file.
    if (errno == ENOENT)
        return compat::Fail(ERROR_PATH_NOT_FOUND);
    return compat::FailFromErrno();
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    const std::string host = compat::HostPath(path);
    // Only an empty folder can be removed; otherwise the host's ENOTEMPTY becomes
    // ERROR_DIR_NOT_EMPTY.
    return rmdir(host.c_str()) == 0 ? TRUE : (errno == ENOENT ? FailMissing(host) : compat::FailFromErrno());
}

DWORD GetFileAttributesA(LPCSTR path)
{
    const std::string host = compat::HostPath(path);
    struct stat info;
    // An empty path is treated as missing without asking the host; FailMissing then gives
    // ERROR_FILE_NOT_FOUND.
    if (host.empty() || stat(host.c_str(), &info) != 0) {
        FailMissing(host);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(info);
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes)
{
    const std::string host = compat::HostPath(path);
    struct stat info;
    if (stat(host.c_str(), &info) != 0)
        return FailMissing(host);
    // Only the read-only attribute has an effect. Setting it clears all three write bits, while
    // clearing it gives the owner's back: 0666 becomes 0444 and then 0644, not 0666 again.
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    return chmod(host.c_str(), mode) == 0 ? TRUE : compat::FailFromErrno();
}

BOOL GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS, LPVOID info)
{
    const std::string host = compat::HostPath(path);
    struct stat64 status;
    if (host.empty() || stat64(host.c_str(), &status) != 0)
        return FailMissing(host);
    WIN32_FILE_ATTRIBUTE_DATA* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
    // AttributesOf takes a struct stat, while the 64-bit size comes from the struct stat64 above,
    // hence the second query.
    struct stat plain;
    stat(host.c_str(), &plain);
    data->dwFileAttributes = AttributesOf(plain);
    data->ftCreationTime = FileTimeOf(status.st_mtim);
    data->ftLastAccessTime = FileTimeOf(status.st_atim);
    data->ftLastWriteTime = FileTimeOf(status.st_mtim);
    // The host reports a size for folders too; callers here get 0 instead.
    const unsigned long long size = S_ISDIR(status.st_mode) ? 0 : static_cast<unsigned long long>(status.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree)
{
    // A null or empty folder means the file system of the current folder.
    const std::string host = folder && *folder ? compat::HostPath(folder) : std::string(".");
    struct statvfs64 info;
    if (statvfs64(host.c_str(), &info) != 0)
        return compat::FailFromErrno();
    // f_bavail leaves out blocks reserved for privileged users, while f_bfree below includes them.
    // Both count units of f_frsize bytes; the cast comes first so that the product is formed in 64
    // bits.
    if (freeToCaller)
        freeToCaller->QuadPart = static_cast<ULONGLONG>(info.f_bavail) * info.f_frsize;
    if (total)
        total->QuadPart = static_cast<ULONGLONG>(info.f_blocks) * info.f_frsize;
    if (totalFree)
        totalFree->QuadPart = static_cast<ULONGLONG>(info.f_bfree) * info.f_frsize;
    return TRUE;
}

// The old form counts in clusters of 32 KB and reports at most 2 GB, as the
// platform does for callers of this call.
BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters)
{
    ULARGE_INTEGER available, total;
    if (!GetDiskFreeSpaceExA(root, &available, &total, nullptr))
        return FALSE;
    // 2147483647 / 32768 rounds down to 65535, the most clusters ever reported. With 1 MB free the
    // result is 32.
    const ULONGLONG limit = 0x7FFFFFFFULL;
    const ULONGLONG cluster = 64 * 512;
    if (sectorsPerCluster)
        *sectorsPerCluster = 64;
    if (bytesPerSector)
        *bytesPerSector = 512;
    if (freeClusters)
        *freeClusters = static_cast<DWORD>((available.QuadPart < limit ? available.QuadPart : limit) / cluster);
    if (totalClusters)
        *totalClusters = static_cast<DWORD>((total.QuadPart < limit ? total.QuadPart : limit) / cluster);
    return TRUE;
}

void GetSystemTime(LPSYSTEMTIME time)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm parts;
    // The result is UTC. The host counts years from 1900 and months from 0, hence the additions
    // below; the milliseconds are cut off, not rounded.
    gmtime_r(&now.tv_sec, &parts);
    time->wYear = static_cast<WORD>(parts.tm_year + 1900);
    time->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    time->wDay = static_cast<WORD>(parts.tm_mday);
    time->wHour = static_cast<WORD>(parts.tm_hour);
    time->wMinute = static_cast<WORD>(parts.tm_min);
    time->wSecond = static_cast<WORD>(parts.tm_sec);
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, LPFILETIME fileTime)
{
    // Undoes the offsets of GetSystemTime. The day of the week is not read, as the date already
    // determines it.
    struct tm parts = {};
    parts.tm_year = time->wYear - 1900;
    parts.tm_mon = time->wMonth - 1;
    parts.tm_mday = time->wDay;
    parts.tm_hour = time->wHour;
    parts.tm_min = time->wMinute;
    parts.tm_sec = time->wSecond;
    struct timespec spec;
    // timegm reads the parts as UTC whatever the local time zone is, which mktime would not.
    spec.tv_sec = timegm(&parts);
    spec.tv_nsec = static_cast<long>(time->wMilliseconds) * 1000000L;
    *fileTime = FileTimeOf(spec);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    // The halves are joined into one unsigned number, because the low halves only matter when the
    // high ones are equal.
    const ULONGLONG x = (static_cast<ULONGLONG>(a->dwHighDateTime) << 32) | a->dwLowDateTime;
    const ULONGLONG y = (static_cast<ULONGLONG>(b->dwHighDateTime) << 32) | b->dwLowDateTime;
    return x < y ? -1 : x > y ? 1 : 0;
}
