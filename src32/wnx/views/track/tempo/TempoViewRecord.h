// The tempo view's saved record (60 bytes, little-endian): its window's
// placement, the time zoom, the value step, a reserved 0 and the id of the
// tool button that is on (4 to 7, -1 for none).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
struct TempoViewRecord
{
    WINDOWPLACEMENT placement;
    int32_t zoomTime;
    int32_t valuePerPixel;
    int32_t reserved;
    int32_t toolId;
};
#pragma pack(pop)

static_assert(sizeof(TempoViewRecord) == 60, "the tempo view's record is 60 bytes");

// The view's defaults: 50 percent and 1.00 BPM a pixel.
const int kTempoDefaultZoom = 50;
const int kTempoDefaultValueStep = 100;

// A loaded record's zooms kept to the saved sets (10..100 by 10; 1, 10, 50,
// 100): any other value, 0 among them, would break the pixel mapping, and
// is replaced by the default.
void SanitizeTempoViewRecord(TempoViewRecord& record);
