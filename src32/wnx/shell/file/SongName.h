// The current song's file name as the caption, the recent-files menu and
// the file commands see it.
#pragma once

// Writes the caption (song title and modified mark) to the frame.
void UpdateFrameTitle();
// Commands 113 to 116: opens recent file 0 to 3.
bool OpenRecentFile(int index);

// Sets the full path, file name and title of the current song from path
// ("" or null makes it untitled) and refreshes the caption.
void SetSongFileName(const char* path);

enum SongNameKind
{
    SongFullPath = 0,
    SongFileName = 1, // the part after the last backslash
    SongTitle = 2
};
// The asked part of the name; "(Untitled)" for a song without a file.
const char* GetSongFileName(int kind);
bool IsSongUntitled();
// The current song's Title text, or its file title when that is empty (as
// page headers and print messages name the song).
const char* GetSongDisplayTitle();
