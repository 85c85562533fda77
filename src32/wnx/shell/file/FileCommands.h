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

// Reads a song file (or a bundle) and makes it the current song; true when
// a song was read. A template opens untitled, with the user's name as its
// author. A file that cannot be read is reported and the current song
// stays, except for a template, which leaves an empty song.
bool OpenSongFile(const char* path, bool asTemplate);
