// The track view's record in window layouts, the song's window data and
// the registry's "View Data": 60 bytes, little-endian.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
struct TrackViewRecord
{
    WINDOWPLACEMENT placement; // the frame's, its length field 44
    int32_t splitCols;         // width of the track list in units
    int32_t zoomTime;          // pixels per quarter note, 1..20
    int32_t zoomRows;          // row height in line heights, 1..32
    int32_t snapOn;            // the clips pane's snap grid on
};
#pragma pack(pop)
static_assert(sizeof(TrackViewRecord) == 60, "the view record is 60 bytes");

// A stored splitter position within 0..the table width.
inline int ClampSplitColumns(int splitCols, int tableWidth)
{
    return splitCols < 0 ? 0 : splitCols > tableWidth ? tableWidth : splitCols;
}
