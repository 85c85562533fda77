// The four most recent playlists, newest first, in the registry
// ("Recent Files List", File0 to File3) and as File menu items 8 to 11.
#pragma once

void AddRecentFile(const char* path);
void BuildRecentMenu();
// Reads recent file index (0 to 3) into the playlist path and opens it.
void OpenRecentFile(int index);
