// Removal of a folder that a test or a benchmark made for itself. A path
// that could name more than that folder is refused and nothing is touched:
// an empty or relative path (which the process's current folder or drive
// would complete), a drive root ("C:\"), a share root ("\\server\share"),
// a path with "." or ".." parts or with wildcards. Folders below are
// removed with their files; a linked folder (a junction) is unlinked, never
// entered.
#pragma once

#include <string>

// Whether folder may be emptied or removed by the two functions below.
bool IsRemovableTestFolder(const std::string& folder);

// Deletes every file and folder inside folder and keeps folder itself.
// False when folder is refused or something could not be deleted.
bool EmptyTestFolder(const std::string& folder);

// EmptyTestFolder, then the folder itself. A folder that does not exist
// counts as removed; a refused one answers false.
bool RemoveTestFolder(const std::string& folder);
