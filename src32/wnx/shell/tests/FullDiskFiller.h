// Fills the small disk of the full-disk steps to the last byte with a file
// at path, so that any file written there next fails part way.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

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
