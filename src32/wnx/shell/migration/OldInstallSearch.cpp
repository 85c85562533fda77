#include "src32/wnx/shell/migration/OldInstallSearch.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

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

void COldInstallSearch::searchFolder(const std::string& folder)
{
    ++m_walked;
    // One listing of the folder: its matching INI files count first, then
    // its subfolders are searched in the order the file system gave them.
    std::vector<std::string> subfolders;
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((folder + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    const bool programFolder = SameFolder(folder, m_programFolder);
    do
    {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (!lstrcmpA(data.cFileName, ".") || !lstrcmpA(data.cFileName, ".."))
                continue;
            // A link may lead back up the tree: the walk would never end.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                continue;
            // The subfolder's path with its search pattern must fit a path
            // buffer; a deeper folder is not searched.
            std::string sub = folder + data.cFileName + "\\";
            if (sub.size() + 5 < MAX_PATH)
                subfolders.push_back(std::move(sub));
            continue;
        }
        // The program's own folder is never offered, nor chosen.
        if (programFolder || !IsRecognisedIni(data.cFileName))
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
    for (const std::string& sub : subfolders)
        searchFolder(sub);
}
