// The song's own window data: the open views kept in its
// "WindowInstanceData" bag, so the song reopens with its windows.
#pragma once

class CSeq;

extern const char kWindowDataBagName[];

// Replaces the song's bag with the stream of the open views; a failed
// stream leaves the song without the bag. 1 when the bag was stored.
int WriteSongWindowData(CSeq* song);
// Opens the views of the song's bag; 0 when there is none or the stream
// stopped early.
int ReadSongWindowData(CSeq* song);
