// The audio view's saved record (little-endian, no padding): the window's
// placement, the time format, both zoom ratios, the snap length with the
// PPQ it refers to, the snap flags, the shown track count, the tool button
// that is on, then one 4-byte number per shown track (84 + 4 n bytes).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct AudioViewRecordHead
{
    WINDOWPLACEMENT placement;
    int32_t timeFormat;
    int32_t timeZoomNum;
    int32_t timeZoomDen;
    int32_t rowZoomNum;
    int32_t rowZoomDen;
    int32_t snapTicks;
    int32_t snapPpq;
    int32_t flags;
    int32_t trackCount;
    int32_t toolId;
};
#pragma pack(pop)

static_assert(sizeof(AudioViewRecordHead) == 84, "the audio view's record head is 84 bytes");

enum
{
    AudioRecordSnapOn = 1,
    AudioRecordSnapToZero = 2,
    AudioMaxTracks = 256
};

// What a loaded record gives the view, every field checked: a field out of
// its range keeps the view's value (valid false), so a damaged record never
// turns into a zero ratio or a division by a zero PPQ.
struct AudioViewLoaded
{
    bool formatValid = false;
    int timeFormat = 0;
    bool timeZoomValid = false;
    int timeZoomNum = 1, timeZoomDen = 512;
    bool rowZoomValid = false;
    int rowZoomNum = 1, rowZoomDen = 512;
    // The snap length rescaled to the song's PPQ.
    bool gridValid = false;
    long grid = 0;
    bool snapOn = false;
    bool snapToZero = false;
    bool flagsValid = false;
    int toolId = -1;
    // Shown track numbers within 0..255, ascending, without repeats.
    std::vector<int> tracks;
};

// Checks the head against the song's PPQ; false when the record must be
// rejected whole (a track count out of range).
bool ReadAudioViewRecordHead(const AudioViewRecordHead& head, long songPpq, AudioViewLoaded* loaded);
// The grid value stored for a snap length: ticks at the song's PPQ.
long RescaleSnapTicks(long savedTicks, long savedPpq, long songPpq);
