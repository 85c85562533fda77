// The song commands of the File menu: New from a template, Open, Save,
// Save As, Merge and Extract, and the question whether a changed song is to
// be saved first. A null name opens the command's dialog.
#pragma once

bool NewSongFromTemplate(const char* templateName);
bool OpenFileCommand(const char* path);
bool SaveSongFileAs(bool saveAs, const char* name);
// false means stop what asked (closing, opening another song).
bool QuerySaveChanges();
bool LoadMergeFile(const char* path);
bool ExtractClipboardSong(const char* path);
