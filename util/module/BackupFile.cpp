#include "util/module/BackupFile.h"

#include <cstdio>
#include <cstring>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// Backup numbers stop growing here; "%03d" of it still fits any buffer.
const unsigned long kMaxNumber = 999999999ul;

// The '.' that starts the file name's extension, or null. A '.' in a folder
// name does not count: it would put the copy beside the folder.
const char* extensionDot(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '\\');
    return dot && (!slash || dot > slash) ? dot : nullptr;
}

// The leading decimal digits of text; none read as 0.
unsigned long numberOf(const char* text)
{
    unsigned long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10ul + static_cast<unsigned long>(*text - '0');
        if (value > kMaxNumber)
            return kMaxNumber;
    }
    return value;
}

// path without its extension, then '.', then suffix, into buffer of
// MAX_PATH characters; false when it does not fit.
bool replaceExtension(const char* path, const char* suffix, char* buffer)
{
    const char* dot = extensionDot(path);
    const size_t stem = dot ? static_cast<size_t>(dot - path) : std::strlen(path);
    if (stem + 1 + std::strlen(suffix) + 1 > MAX_PATH)
        return false;
    std::memcpy(buffer, path, stem);
    buffer[stem] = '.';
    std::strcpy(buffer + stem + 1, suffix);
    return true;
}

} // namespace

BOOL BackupFile(const char* path)
{
    if (!path || !*path)
        return 0;

    char pattern[MAX_PATH];
    if (!replaceExtension(path, "*", pattern))
        return 0;

    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    unsigned long highest = 0;
    do {
        const char* dot = std::strrchr(found.cFileName, '.');
        if (dot) {
            const unsigned long number = numberOf(dot + 1);
            if (number > highest)
                highest = number;
        }
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);

    char number[16];
    std::snprintf(number, sizeof number, "%03lu", highest < kMaxNumber ? highest + 1 : kMaxNumber);
    char backup[MAX_PATH];
    if (!replaceExtension(path, number, backup))
        return 0;
    return ::CopyFileA(path, backup, TRUE) ? 1 : 0;
}
