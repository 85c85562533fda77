// Files the tests drop onto the clips pane: a folder of the test's own in
// the prefix's temporary folder (its files deleted one by one by their full
// names, then the folder) and a drop as the shell hands it over.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

// A folder of the test's own in the prefix's temporary folder; the files
// it makes are deleted one by one by their full names.
class DropFolder
{
public:
    DropFolder()
    {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        m_path = std::string(temp) + "trackclips-drop-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~DropFolder()
    {
        for (const std::string& file : m_files)
            ::DeleteFileA(file.c_str());
        if (!m_path.empty() && m_path.size() > 3)
            ::RemoveDirectoryA(m_path.c_str());
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string file = m_path + "\\" + name;
        HANDLE h = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(h);
        m_files.push_back(file);
        return file;
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

inline HDROP MakeDrop(const std::vector<std::string>& files, POINT at)
{
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& file : files)
        size += file.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = at;
    char* cursor = reinterpret_cast<char*>(drop + 1);
    for (const std::string& file : files)
    {
        std::memcpy(cursor, file.c_str(), file.size() + 1);
        cursor += file.size() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

