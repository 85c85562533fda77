// The playlist file (".ply"): plain text, one entry per line ended by
// CR LF; and the File commands that read and write it.
#pragma once

// Reads the file into the list (without the end line). 0 when it cannot be
// opened (no message), is too large (message 22) or has a line over 259
// characters (message 23, the list left with the end line alone).
int ReadPlaylistFile(const char* path);
// Writes every entry into a file beside path and puts it in path's place
// only when all of it was written; 0 on any failure, the old file kept.
int WritePlaylistFile(const char* path);
// Asks whether to save a modified playlist: 0 for Cancel and when the save
// asked for did not succeed, else 1.
int PromptSave();
// Opens a playlist from the command line, a recent file or the Open dialog,
// by the playlist's flags.
void OpenPlaylist();
// The File commands.
void SavePlaylist();
void SavePlaylistAs();
void NewPlaylist();
