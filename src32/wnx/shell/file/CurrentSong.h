// Replacing the program's one current song: every song that becomes current
// and every song that closes passes through here, so the views, the
// transport and the caption follow.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSeq;

// Makes song current under the file name (null or "" for an untitled song)
// and announces it; sender, when given, is spared the announcement. Returns
// the song that was current, which the caller destroys (unless it is song).
// The song keeps its own resolution (ticks per quarter note).
CSeq* SetCurrentSong(CSeq* song, const char* name, HWND sender, bool showInfo);

// Announces the close, destroys the current song and leaves an empty
// untitled one in its place (the engine gets the empty one first).
void CloseCurrentSong();

// The part of closing that a song being replaced goes through: the close is
// announced, the undo history and audio-record mapping are cleared and
// the engine gets an empty song while the old one is destroyed; an empty song
// is current afterwards. resetSampleRate lets the next song choose the rate
// (unless audio waits on the clipboard).
void ReleaseCurrentSong(bool resetSampleRate = false);
