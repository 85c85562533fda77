// Writing the open views into a window data stream and opening them again
// from one (the format is in WindowDataFormat.h).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "src32/wnx/shell/views/ViewLoadProblem.h"

class CFile;

// Where the current-track record goes when a song's stream is read. The
// track view sets it once it exists; until then the number is dropped.
extern void (*SetCurrentTrackNumber)(int number);

// A view record as it stands in a stream: its GUID and data.
struct WindowRecord
{
    GUID guid = {};
    std::vector<unsigned char> data;
};

// A window that could not be opened from its record, by the name the user
// knows it by, and why.
struct RefusedWindow
{
    std::string window;
    ViewLoadProblem problem = ViewLoadProblem::Damaged;
};

// What a read of a stream could not open.
struct WindowDataReading
{
    // Whether the records not opened are copied into kept.
    bool keep = false;
    // Each view record whose view could not be made or refused its data,
    // in the stream's order.
    std::vector<RefusedWindow> refused;
    // The records refused and those of no view type known, in the stream's
    // order, so that the song writes them back as they were.
    std::vector<WindowRecord> kept;
    // A record not opened that could not be copied (memory ran out).
    bool keptAll = true;
    // The stream stopped before its end record: what follows is damaged.
    bool damaged = false;
};

// 1 when the whole stream was written: the current track, the kept records
// (when given, as they were, bottom-most), each MDI view's record from the
// bottom-most up (a view that saves nothing gets none), the end record. 0
// as soon as a view's SaveState or a write fails.
int WriteWindowData(CFile* file, const std::vector<WindowRecord>* kept = nullptr);

// 1 when the end record was reached. Each record a registered view type
// knows opens (or activates) a view of that type and hands it the data; a
// view that cannot be made or refuses its data is gone again, and the
// records after it still open; other records are skipped. fromLayout 1: a
// layout file (the current track stays); 0: a song's stream. Views
// already opened stay open when it stops at a damaged record or header.
// What was not opened goes into reading, when given.
int ReadWindowData(CFile* file, int fromLayout, WindowDataReading* reading = nullptr);

// ReadWindowData on a copy of length bytes in global memory (a song's bag,
// a layout file read whole).
int ReadWindowDataFromBytes(const unsigned char* data, long length, int fromLayout,
                            WindowDataReading* reading = nullptr);

// A number of the stream being read, new for each stream, so that the
// views reading its records can tell one file's records from another's; 0
// while no stream is read.
unsigned long WindowDataBeingRead();
