// The three file dialogs: open a playlist, save it, add files to it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Prepares the record the dialogs share (at window creation).
void PrepareFileDialogs(HWND main);
// Fill the playlist path and file title; false when cancelled.
bool RunOpenPlaylistDialog();
bool RunSavePlaylistDialog();
// Runs the Add dialog, which adds every chosen file to the playlist.
void RunAddFilesDialog();
// Adds the files of a dialog's selection text: one path, the list form
// (folder, then names, each ended by a zero byte) or the quoted form. The
// number added.
int AddSelectedFiles(const char* selection, const char* currentFolder);
// Adds the files of the playlist's Insert command (the Add dialog).
void InsertFiles();
