// A scratch folder for tests of file, INI, backup and module-path code: a
// unique sub-folder of the temp folder, removed with everything in it when
// the object goes.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

// Creates a uniquely named directory on construction and deletes it with its whole content on
// destruction, so a test gets a private place on disk that also goes away when an assertion
// returns early. Tests take full paths from Path or MakeFolders and hand them to the static
// helpers, which work on any path and not just on those below this folder. Errors from creating or
// deleting folders are not returned; a test sees them through its own file operations.
class CTestFolder
{
public:
    explicit CTestFolder(const char* tag)
    {
        static int s_nCounter = 0;
        char temp[MAX_PATH];
        const DWORD length = ::GetTempPathA(MAX_PATH, temp);
        // A result of MAX_PATH or more is the size needed, not a text length, so it counts as no
        // path, as does 0 for failure. The folder name is then relative to the current directory.
        m_path = std::string(temp, length < MAX_PATH ? length : 0);
        if (!m_path.empty() && m_path.back() != '\\')
            m_path += '\\';
        // The process id keeps test programs running side by side apart, the counter the folders
        // of one process. Tag "ini" in process 1234 gives "vlwutil-ini-1234-1", and the next
        // folder of any tag ends in 2.
        m_path += "vlwutil-" + std::string(tag) + "-" + std::to_string(::GetCurrentProcessId()) + "-"
                  + std::to_string(++s_nCounter);
        ::CreateDirectoryA(m_path.c_str(), nullptr);
    }

    ~CTestFolder() { removeTree(m_path); }

    // A copy would remove the same tree a second time, while the other object may still be using
    // it.
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "\\" + name; }

    // Creates the folders of a relative path below this folder; gives its
    // full path.
    std::string MakeFolders(const std::string& relative) const
    {
        std::string path = m_path;
        size_t start = 0;
        // For "A\B" the parts start at 0 and 2; the last end is the size 3, so start becomes 4 and
        // the loop stops.
        while (start <= relative.size()) {
            size_t end = relative.find('\\', start);
            if (end == std::string::npos)
                end = relative.size();
            // Leading, doubled or trailing backslashes give empty parts, which are skipped.
            if (end > start) {
                // CreateDirectoryA makes only the last part of a path, so the folders are made
                // from the top down. One that exists already just makes the call fail, which is
                // harmless here.
                path += "\\" + relative.substr(start, end - start);
                ::CreateDirectoryA(path.c_str(), nullptr);
            }
            start = end + 1;
        }
        return path;
    }

    static bool WriteBytes(const std::string& path, const std::string& bytes)
    {
        // CREATE_ALWAYS empties an existing file, so old bytes never remain behind shorter new
        // ones.
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
        return ok && written == bytes.size();
    }

    // The file's bytes; empty for a missing file (see Exists).
    static std::string ReadBytes(const std::string& path)
    {
        std::string bytes;
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return bytes;
        char chunk[4096];
        DWORD got = 0;
        // At the end of the file ReadFile succeeds with 0 bytes, which ends the loop. Appending by
        // count keeps null bytes in the content.
        while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
            bytes.append(chunk, got);
        ::CloseHandle(file);
        return bytes;
    }

    static bool Exists(const std::string& path)
    {
        return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // The size on disk without opening the file (works while another handle
    // holds it unshared); -1 when missing.
    static long long SizeOnDisk(const std::string& path)
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
            return -1;
        // The high half is widened before the shift: high 1 and low 0 give 4294967296.
        return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }

    // The names of the files in this folder, sorted.
    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = ::FindFirstFileA((m_path + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
        // The search order depends on the file system; sorting makes results comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static void removeTree(const std::string& path)
    {
        WIN32_FIND_DATAA found;
        HANDLE search = ::FindFirstFileA((path + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                // Following these entries would recurse into the same folder or climb out of it.
                if (name == "." || name == "..")
                    continue;
                const std::string child = path + "\\" + name;
                // RemoveDirectoryA needs an empty folder, so the children go first. Files lose
                // their read-only attribute beforehand, because DeleteFileA refuses such files.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    removeTree(child);
                } else {
                    ::SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                    ::DeleteFileA(child.c_str());
                }
            } while (::FindNextFileA(search, &found));
            ::FindClose(search);
        }
        ::RemoveDirectoryA(path.c_str());
    }

    std::string m_path;
};
