// The "Options..." of the save dialog: the song's settings that belong to
// the file written, edited before the name is chosen.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Runs the "FileOptions" dialog over owner on the current song's MIDI-file
// mark. OK stores it and counts a change of the song; true then. Cancel
// (or no current song) changes nothing.
bool RunFileOptionsDialog(HWND owner);
