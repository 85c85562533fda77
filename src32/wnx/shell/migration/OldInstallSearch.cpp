#include "src32/wnx/shell/migration/OldInstallSearch.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

const char* const kRecognised[] = {"DERIDOD.INI", "NORVAT.INI", "NORVZL.INI"};

unsigned long long TimeOf(const FILETIME& time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool SameFolder(const std::string& a, const std::string& b)
{
    return ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

} // namespace

COldInstallSearch::COldInstallSearch(const std::string& programFolder) : m_programFolder(programFolder) {}

bool COldInstallSearch::IsRecognisedIni(const char* name)
{
    for (const char* recognised : kRecognised)
        if (::lstrcmpiA(name, recognised) == 0)
            return true;
    return false;
}

int COldInstallSearch::SearchDrives()
{
    for (char letter = 'A'; letter <= 'Z'; ++letter)
    {
        const char root[4] = {letter, ':', '\\', '\0'};
        if (::GetDriveTypeA(root) == DRIVE_FIXED)
            SearchTree(root);
    }
    return Finish();
}

void COldInstallSearch::SearchTree(const std::string& folder)
{
    searchFolder(folder);
}

int COldInstallSearch::Finish()
{
    m_chosen = m_any ? m_newestFolder : std::string();
    return m_any ? 1 : 0;
}

bool COldInstallSearch::alreadyWalked(const std::string& folder)
{
    HANDLE handle = ::CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return false;
    const unsigned long long index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return !m_walkedIds.insert({info.dwVolumeSerialNumber, index}).second;
}

void COldInstallSearch::searchFolder(const std::string& folder)
{
    if (alreadyWalked(folder))
        return;
    ++m_walked;
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((folder + "*.INI").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsRecognisedIni(data.cFileName))
                continue;
            // The program's own folder is never offered, nor chosen.
            if (SameFolder(folder, m_programFolder))
                continue;
            m_found.push_back(folder);
            const unsigned long long written = TimeOf(data.ftLastWriteTime);
            if (!m_any || written > m_newest)
            {
                m_newest = written;
                m_newestFolder = folder;
            }
            m_any = true;
        } while (::FindNextFileA(find, &data));
        ::FindClose(find);
    }

    find = ::FindFirstFileA((folder + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (!lstrcmpA(data.cFileName, ".") || !lstrcmpA(data.cFileName, ".."))
            continue;
        // A link may lead back up the tree: the walk would never end.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            continue;
        // The subfolder's path with its search pattern must fit a path
        // buffer; a deeper folder is not searched.
        const std::string sub = folder + data.cFileName + "\\";
        if (sub.size() + 5 >= MAX_PATH)
            continue;
        searchFolder(sub);
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
}
