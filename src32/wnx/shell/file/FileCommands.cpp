#include "src32/wnx/shell/file/FileCommands.h"

// Not part of the program yet: each command reports that it did nothing.
bool NewSongFromTemplate(const char*) { return false; }
bool OpenFileCommand(const char*) { return false; }
bool SaveSongFileAs(bool, const char*) { return false; }
bool QuerySaveChanges() { return true; }
bool LoadMergeFile(const char*) { return false; }
bool ExtractClipboardSong(const char*) { return false; }
