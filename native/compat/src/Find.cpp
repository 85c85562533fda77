// File searches: a folder and a name pattern with '*' and '?', matched
// without regard to case as the platform does.
#include "CompatInternal.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The complete result of a search, gathered by FindFirstFileA. FindNextFileA only walks this list,
// so files created or deleted meanwhile do not change it.
class CSearchObject : public compat::CKernelObject
{
public:
    std::vector<WIN32_FIND_DATAA> m_found;
    size_t m_next = 0;
};

bool Matches(const char* pattern, const char* name)
{
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            // Tries the rest of the pattern on every tail of the name, the empty one included. For
            // "a*c" and "abbc" the tails "bbc" and "bc" fail and "c" matches.
            for (const char* rest = name;; ++rest) {
                if (Matches(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*name)
            return false;
        // The casts matter: tolower is undefined for negative values, which plain char can give
        // for bytes above 127.
        if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern))
                                   != std::tolower(static_cast<unsigned char>(*name)))
            return false;
    }
    // The pattern is used up, so the name must be too: "ab" does not match "abc".
    return !*name;
}

bool PatternMatches(const std::string& pattern, const char* name)
{
    // "*.*" is every name, with an extension or without.
    if (pattern == "*.*" || Matches(pattern.c_str(), name))
        return true;
    // "name.*" also finds "name": the extension may be empty.
    const size_t length = pattern.size();
    // For "readme.*" and "readme" the last two characters are cut off and "readme" is compared.
    // The length test keeps ".*" itself from shrinking to an empty pattern.
    return length > 2 && pattern.compare(length - 2, 2, ".*") == 0 && !std::strchr(name, '.')
           && Matches(pattern.substr(0, length - 2).c_str(), name);
}

} // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found)
{
    const std::string host = compat::HostPath(pattern);
    const size_t slash = host.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    const std::string namePattern = slash == std::string::npos ? host : host.substr(slash + 1);
    if (namePattern.empty()) {
        compat::Fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        compat::Fail(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    CSearchObject* search = new CSearchObject;
    while (const dirent* entry = readdir(dir)) {
        // A name must fit cFileName with its terminator, which also makes the strcpy below fit.
        // The entries "." and ".." are not filtered out.
        if (!PatternMatches(namePattern, entry->d_name) || std::strlen(entry->d_name) >= MAX_PATH)
            continue;
        WIN32_FILE_ATTRIBUTE_DATA data;
        // GetFileAttributesExA translates its argument itself, so the host path is first turned
        // back into a platform path. An entry whose attributes cannot be read is left out.
        const std::string path = compat::PlatformPath(folder + "/" + entry->d_name);
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
            continue;
        WIN32_FIND_DATAA item = {};
        item.dwFileAttributes = data.dwFileAttributes;
        item.ftCreationTime = data.ftCreationTime;
        item.ftLastAccessTime = data.ftLastAccessTime;
        item.ftLastWriteTime = data.ftLastWriteTime;
        item.nFileSizeHigh = data.nFileSizeHigh;
        item.nFileSizeLow = data.nFileSizeLow;
        std::strcpy(item.cFileName, entry->d_name);
        search->m_found.push_back(item);
    }
    closedir(dir);
    if (search->m_found.empty()) {
        delete search;
        compat::Fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A stable order, as the platform's file systems give one.
    std::sort(search->m_found.begin(), search->m_found.end(),
              [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
                  return strcasecmp(a.cFileName, b.cFileName) < 0;
              });
    *found = search->m_found[0];
    // Entry 0 has just been handed out. The caller owns the search and ends it with FindClose.
    search->m_next = 1;
    return search;
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA found)
{
    CSearchObject* search = compat::ObjectOf<CSearchObject>(handle);
    if (!search)
        return FALSE;
    // At the end the index stays put, so further calls fail the same way and leave found
    // untouched.
    if (search->m_next >= search->m_found.size())
        return compat::Fail(ERROR_NO_MORE_FILES);
    *found = search->m_found[search->m_next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    CSearchObject* search = compat::ObjectOf<CSearchObject>(handle);
    if (!search)
        return FALSE;
    delete search;
    return TRUE;
}
