// The files on the small disk of the full-disk steps: filling the disk to
// the last byte, so that any file written there next fails part way, and
// the names of the files in a folder, to show that a failed save left
// nothing behind.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <set>
#include <string>
#include <vector>

inline bool FillDiskToTheLastByte(const std::string& path)
{
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    for (DWORD block : {4096u, 1u})
    {
        const std::vector<char> bytes(block, 'f');
        DWORD done = 0;
        while (::WriteFile(file, bytes.data(), block, &done, nullptr) && done == block)
        {
        }
    }
    return ::CloseHandle(file) != 0;
}

// The names of the files (not folders) in folder.
inline std::set<std::string> FolderFileNames(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found = {};
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.insert(found.cFileName);
    while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return names;
}
