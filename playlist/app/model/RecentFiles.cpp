/*
 * Keeps the four latest playlist paths in the registry and mirrors them in the File menu.
 * AddRecentFile reorders the stored values and has BuildRecentMenu read them back into menu items;
 * OpenRecentFile goes the other way, from an item's index to the stored path and on to
 * OpenPlaylist.
 */
#include "playlist/app/model/RecentFiles.h"

#include <cstdio>
#include <cstring>

#include "playlist/app/model/Playlist.h"
#include "playlist/app/model/PlaylistFile.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/program/SrkRegKey.h"

namespace {

const char kRecentKey[] = "Recent Files List";
const char* const kNames[4] = {"File0", "File1", "File2", "File3"};
bool s_separatorAdded = false;

} // namespace

// Moves path to the front and shifts down only the values before its old place. With A, B, C, D
// stored, adding C writes B to File2, A to File1 and C to File0, and leaves D alone. A path found
// last or not at all shifts the first three, which overwrites File3.
void AddRecentFile(const char* path)
{
    char files[4][MAX_PATH + 1];
    {
        CRegKey key(kRecentKey, CRegKeyBase::OpenExisting);
        for (int i = 0; i < 4; ++i)
            key.GetString(kNames[i], "", files[i], sizeof files[i]);
    }
    if (strcmp(files[0], path) == 0)
        return;
    CRegKey key(kRecentKey, CRegKeyBase::OpenOrCreate);
    if (strcmp(files[1], path) == 0)
        key.SetString("File1", files[0]);
    else if (strcmp(files[2], path) == 0)
    {
        key.SetString("File2", files[1]);
        key.SetString("File1", files[0]);
    }
    else
    {
        key.SetString("File3", files[2]);
        key.SetString("File2", files[1]);
        key.SetString("File1", files[0]);
    }
    key.SetString("File0", path);
    BuildRecentMenu();
}

void BuildRecentMenu()
{
    char files[4][MAX_PATH + 1];
    {
        CRegKey key(kRecentKey, CRegKeyBase::OpenExisting);
        for (int i = 0; i < 4; ++i)
            key.GetString(kNames[i], "", files[i], sizeof files[i]);
    }
    HMENU bar = g_srk.main ? ::GetMenu(g_srk.main) : nullptr;
    HMENU file = bar ? ::GetSubMenu(bar, 0) : nullptr;
    // The list fills from the front, so an empty File0 means that there is nothing to show.
    if (!files[0][0] || !file)
        return;
    // The separator is added once; later calls delete the old items by their ids, so that
    // appending does not double them.
    if (!s_separatorAdded)
    {
        ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        s_separatorAdded = true;
    }
    else
        for (int id = IDM_RECENT_LAST; id >= IDM_RECENT_FIRST; --id)
            ::DeleteMenu(file, id, MF_BYCOMMAND);
    for (int i = 0; i < 4; ++i)
    {
        if (!files[i][0])
            continue;
        char item[MAX_PATH + 1];
        // The "&" makes the digit the item's access key: index 0 becomes "&1" and the path.
        snprintf(item, sizeof item, "&%d %s", i + 1, files[i]);
        ::AppendMenuA(file, MF_STRING, IDM_RECENT_FIRST + i, item);
    }
}

void OpenRecentFile(int index)
{
    // Keeps the index within kNames.
    if (index < 0 || index > 3)
        return;
    CRegKey key(kRecentKey, CRegKeyBase::OpenExisting);
    key.GetString(kNames[index], "", g_srk.playlistPath, sizeof g_srk.playlistPath);
    if (g_srk.playlist)
    {
        // Makes OpenPlaylist take the path just read instead of running the Open dialog.
        g_srk.playlist->m_bRecentOpen = true;
        OpenPlaylist();
    }
}
