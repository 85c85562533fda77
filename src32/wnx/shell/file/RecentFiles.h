// The four most recently used files at the end of the File menu, kept in the
// registry key "Recent Files List" as "File0" (newest) to "File3".
#pragma once

#include <string>

enum
{
    RecentFileCount = 4,
    RecentFileFirstCommand = 113
};

// Puts path first; the entries before its old place move down by one.
// Opening the newest file again changes nothing.
void AddRecentFile(const char* path);
// Appends the list's items to the File menu (replacing those of the last
// rebuild).
void RebuildRecentFilesMenu();
// "File<index>" into path (MAX_PATH characters); false when missing.
bool GetRecentFile(int index, char* path);
// The text a path shows in the menu: the bare file name when it lies in
// LastFolder, else the drive and first folder, "...", and the file name
// when the folders between are long enough to be worth cutting.
std::string ShortenMenuPath(const char* path);
