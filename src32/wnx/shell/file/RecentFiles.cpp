/*
 * Keeps a short newest-first list of paths in the registry and mirrors it in the frame's File
 * menu. AddRecentFile shifts the stored entries, writes the new path and then has
 * RebuildRecentFilesMenu read everything back, so no copy of the list stays in memory. Only the
 * menu that already has its separator is remembered between calls.
 */
#include "src32/wnx/shell/file/RecentFiles.h"

#include <cstdio>
#include <cstring>

#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/settings/RegKey.h"

namespace {

const char kRecentKey[] = "Recent Files List";

// The menu that received the separator before the list.
HMENU s_separatedMenu = nullptr;

void valueName(int index, char* name)
{
    std::snprintf(name, 8, "File%d", index);
}

// A closed key or a failed read leaves path empty, so callers need only test its first character.
void readEntry(CRegKey& key, int index, char* path)
{
    char name[8];
    valueName(index, name);
    path[0] = '\0';
    if (!key.IsOpen() || !key.GetString(name, "", path, MAX_PATH))
        path[0] = '\0';
}

HMENU fileMenu()
{
    if (!FrameWindow)
        return nullptr;
    HMENU bar = ::GetMenu(FrameWindow);
    if (!bar)
        return nullptr;
    // While an MDI child is maximised, Windows puts the child's system menu first in the bar,
    // which moves File from position 0 to 1.
    BOOL maximised = FALSE;
    if (MdiClientWindow)
        ::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
    return ::GetSubMenu(bar, maximised ? 1 : 0);
}

} // namespace

bool GetRecentFile(int index, char* path)
{
    if (index < 0 || index >= RecentFileCount)
        return false;
    CRegKey key(kRecentKey, CRegKey::Read, CRegKey::User);
    readEntry(key, index, path);
    return path[0] != '\0';
}

void AddRecentFile(const char* path)
{
    CRegKey key(kRecentKey, CRegKey::Write, CRegKey::User);
    if (!key.IsOpen())
        return;
    char entries[RecentFileCount][MAX_PATH];
    for (int i = 0; i < RecentFileCount; ++i)
        readEntry(key, i, entries[i]);
    if (lstrcmpiA(path, entries[0]) == 0)
        return;
    // The entries above the path's old place (or all but the last) move down.
    int last = RecentFileCount - 1;
    // With A, B, C, D stored, opening C stops at 2: File2 gets B, File1 gets A, File0 gets C, and
    // D stays. The last entry needs no test, since finding the path there and not finding it both
    // shift the whole list.
    for (int i = 1; i < RecentFileCount - 1; ++i)
        if (lstrcmpiA(path, entries[i]) == 0)
        {
            last = i;
            break;
        }
    char name[8];
    for (int i = last; i > 0; --i)
    {
        valueName(i, name);
        key.SetString(name, entries[i - 1]);
    }
    key.SetString("File0", path);
    RebuildRecentFilesMenu();
}

std::string ShortenMenuPath(const char* path)
{
    const char* last = std::strrchr(path, '\\');
    if (last && lstrcmpiA(std::string(path, last).c_str(), GetLastFolder()) == 0)
        return last + 1;
    const char* first = std::strchr(path, '\\');
    const char* second = first ? std::strchr(first + 1, '\\') : nullptr;
    // "C:\Songs\Album\Mix\a.sng" has nine characters between the second and last backslash and
    // becomes "C:\Songs\...\a.sng"; with four or fewer the path stays whole.
    if (first && second && last && second != last && last - second - 1 > 4)
        return std::string(path, second + 1) + "..." + last;
    return path;
}

void RebuildRecentFilesMenu()
{
    CRegKey key(kRecentKey, CRegKey::Read, CRegKey::User);
    char path[MAX_PATH];
    readEntry(key, 0, path);
    if (!path[0])
        return;
    HMENU menu = fileMenu();
    if (!menu)
        return;
    // A menu not met before gets the separator. A known one already has it, so only the old items
    // are removed, by command id.
    if (s_separatedMenu != menu || !::IsMenu(menu))
    {
        ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        s_separatedMenu = menu;
    }
    else
    {
        for (int i = RecentFileCount - 1; i >= 0; --i)
            ::DeleteMenu(menu, RecentFileFirstCommand + i, MF_BYCOMMAND);
    }
    for (int i = 0; i < RecentFileCount; ++i)
    {
        // Number and command both follow the registry index, so an empty entry leaves a gap and
        // the command still opens the right file.
        readEntry(key, i, path);
        if (!path[0])
            continue;
        char item[MAX_PATH + 8];
        std::snprintf(item, sizeof item, "&%d %s", i + 1, ShortenMenuPath(path).c_str());
        ::AppendMenuA(menu, MF_STRING, RecentFileFirstCommand + i, item);
    }
    ::DrawMenuBar(FrameWindow);
}
