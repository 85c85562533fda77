// Translation between the platform's paths and the host's.
#include "CompatInternal.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace compat {

// "C:\a\b" becomes "/a/b", while "C:a" becomes the relative "a". Null gives an empty string.
std::string HostPath(const char* path)
{
    if (!path)
        return std::string();
    // Every drive is the host's root.
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        path += 2;
    std::string host(path);
    for (char& c : host)
        if (c == '\\')
            c = '/';
    return host;
}

// Swaps the separators only. No drive letter is added, so a path that had one does not get it back
// after a round trip through HostPath.
std::string PlatformPath(const std::string& hostPath)
{
    std::string path(hostPath);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

DWORD CopyOut(const std::string& text, char* buffer, DWORD size)
{
    // The return value tells the outcome. For "abc", size 4 copies and returns 3, while size 3
    // leaves the buffer untouched and returns 4, the size needed. A result below size thus means
    // success, which GetFullPathNameA relies on.
    if (!buffer || text.size() + 1 > size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

} // namespace compat

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    // As the platform does: TMP, then TEMP; the host's own folder after them.
    const char* temp = nullptr;
    // A variable that is set but empty is passed over like an unset one. The loop can end with
    // temp empty or null, hence the second test below.
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        temp = getenv(name);
        if (temp && *temp)
            break;
    }
    std::string path = temp && *temp ? compat::HostPath(temp) : "/tmp";
    // Callers append file names directly, so the folder always ends in a separator.
    if (path.back() != '/')
        path += '/';
    return compat::CopyOut(compat::PlatformPath(path), buffer, size);
}

UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName)
{
    if (!path || !tempFileName) {
        compat::Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder(path);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    // Only the first three characters of the prefix are used; a null prefix adds nothing.
    const std::string start = prefix ? std::string(prefix).substr(0, 3) : std::string();
    // Starting from the process id makes programs running side by side unlikely to try the same
    // names first.
    const UINT first = unique ? unique : static_cast<UINT>(getpid() & 0xFFFF) + 1;
    for (UINT n = first, tries = 0; tries < 0x10000; ++tries, n = (n & 0xFFFF) + 1) {
        char number[8];
        std::snprintf(number, sizeof number, "%X", n & 0xFFFF);
        const std::string name = folder + start + number + ".tmp";
        if (name.size() >= MAX_PATH) {
            compat::Fail(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // With a number given by the caller the name is only composed: no file is created and its
        // existence is not checked.
        if (unique) {
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            return unique;
        }
        // CREATE_NEW fails if the file exists, so testing and claiming the name are one step and
        // two programs cannot get the same one. The empty file stays on disk to hold the name.
        HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            return n & 0xFFFF;
        }
        // Only a taken name is worth another number. Other errors, such as a missing folder, would
        // recur on each try, so the search stops with the error left set.
        if (GetLastError() != ERROR_FILE_EXISTS)
            return 0;
    }
    return 0;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    char host[4096];
    if (!getcwd(host, sizeof host)) {
        compat::FailFromErrno();
        return 0;
    }
    return compat::CopyOut(compat::PlatformPath(host), buffer, size);
}

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    if (!path || chdir(compat::HostPath(path).c_str()) != 0)
        return compat::FailFromErrno();
    return TRUE;
}

// The absolute form of path: relative to the current folder, with "." and
// ".." resolved by name (as the platform does, without looking at the disk).
DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    if (!path || !*path) {
        compat::Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string host = compat::HostPath(path);
    // HostPath has removed the drive by now, so "C:a" counts as relative to the current folder.
    if (host.empty() || host[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) {
            compat::FailFromErrno();
            return 0;
        }
        host = std::string(cwd) + "/" + host;
    }
    std::string full;
    size_t at = 0;
    // Rebuilds the path part by part: "/a/b/../c" grows to "/a", "/a/b", back to "/a", then
    // "/a/c". Empty parts are skipped, so doubled separators collapse.
    while (at <= host.size()) {
        size_t end = host.find('/', at);
        if (end == std::string::npos)
            end = host.size();
        const std::string part = host.substr(at, end - at);
        if (part == "..") {
            const size_t slash = full.rfind('/');
            // At the root there is nothing left to remove, so ".." there has no effect.
            full.erase(slash == std::string::npos ? 0 : slash);
        } else if (!part.empty() && part != ".") {
            full += "/" + part;
        }
        at = end + 1;
    }
    // A trailing separator stays, as the platform keeps it.
    if (full.empty() || host.back() == '/')
        full += "/";
    const DWORD length = compat::CopyOut(compat::PlatformPath(full), buffer, size);
    // The file part points into the caller's buffer, so it is set only when the path was copied. A
    // path ending in a separator has no file part and gives null.
    if (filePart && buffer && length < size) {
        char* name = std::strrchr(buffer, '\\');
        *filePart = name && name[1] ? name + 1 : nullptr;
    }
    return length;
}
