/*
 * Deletes folder trees depth first, behind a check that looks only at the text of the path. Both
 * deleting functions pass IsRemovableTestFolder before they touch the disk, and RemoveChildren
 * relies on that, as it checks nothing itself. One failed deletion does not end the walk: it turns
 * the result false while the remaining entries are still tried.
 */
#include "tests/support/files/RemoveTestFolder.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cctype>
#include <vector>

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The parts of path between its separators (empty parts dropped).
std::vector<std::string> Parts(const std::string& path, size_t from)
{
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the last character so that the final part is stored too: "C:\a\b" from
    // index 3 gives "a" and "b".
    for (size_t i = from; i <= path.size(); ++i)
    {
        if (i == path.size() || IsSeparator(path[i]))
        {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        }
        else
        {
            part += path[i];
        }
    }
    return parts;
}

bool RemoveChildren(const std::string& folder)
{
    bool ok = true;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do
    {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string child = folder + "\\" + name;
        // Windows refuses to delete a read-only file, so the attribute is cleared first.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            ::SetFileAttributesA(child.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
        // The deletion stands left of "&& ok" so that it still runs after an earlier failure. A
        // linked folder is removed as a link, without recursion, which leaves its target's
        // contents alone.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ok = ::DeleteFileA(child.c_str()) && ok;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            ok = ::RemoveDirectoryA(child.c_str()) && ok;
        else
            ok = RemoveChildren(child) && ::RemoveDirectoryA(child.c_str()) && ok;
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return ok;
}

} // namespace

bool IsRemovableTestFolder(const std::string& folder)
{
    if (folder.find_first_of("*?\"<>|") != std::string::npos)
        return false;
    size_t rootEnd = 0;
    size_t partsBelowRoot = 1; // a folder is at least one part below its root
    // The separator is required: "C:folder" would depend on the drive's current folder, so it
    // falls through to the refusal.
    if (folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
        IsSeparator(folder[2]))
    {
        rootEnd = 3;
    }
    else if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1]))
    {
        // "\\server\share\..." : the server and the share are the root.
        rootEnd = 2;
        // "\\server\share" has two parts and is refused; "\\server\share\folder" has three and
        // passes.
        partsBelowRoot = 3;
    }
    else
    {
        return false; // empty, relative, or on the current drive's root
    }
    const std::vector<std::string> parts = Parts(folder, rootEnd);
    if (parts.size() < partsBelowRoot)
        return false;
    for (const std::string& part : parts)
        if (part == "." || part == ".." || part.find(':') != std::string::npos)
            return false;
    return true;
}

bool EmptyTestFolder(const std::string& folder)
{
    if (!IsRemovableTestFolder(folder))
        return false;
    return RemoveChildren(folder);
}

bool RemoveTestFolder(const std::string& folder)
{
    if (!IsRemovableTestFolder(folder))
        return false;
    const DWORD attributes = ::GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // A linked folder skips the emptying, so only the link goes.
    const bool emptied = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || RemoveChildren(folder);
    return ::RemoveDirectoryA(folder.c_str()) && emptied;
}
