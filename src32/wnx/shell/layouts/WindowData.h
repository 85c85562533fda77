// Writing the open views into a window data stream and opening them again
// from one (the format is in WindowDataFormat.h).
#pragma once

class CFile;

// Where the current-track record goes when a song's stream is read. The
// track view sets it once it exists; until then the number is dropped.
extern void (*SetCurrentTrackNumber)(int number);

// 1 when the whole stream was written: the current track, each MDI view's
// record from the bottom-most up (a view that saves nothing gets none),
// the end record. 0 as soon as a view's SaveState or a write fails.
int WriteWindowData(CFile* file);

// 1 when the end record was reached. Each record a registered view type
// knows opens (or activates) a view of that type and hands it the data;
// other records are skipped. fromLayout 1: a layout file (the current
// track stays); 0: a song's stream. Views already opened stay open when it
// stops at a bad record.
int ReadWindowData(CFile* file, int fromLayout);

// ReadWindowData on a copy of length bytes in global memory (a song's bag,
// a layout file read whole).
int ReadWindowDataFromBytes(const unsigned char* data, long length, int fromLayout);
