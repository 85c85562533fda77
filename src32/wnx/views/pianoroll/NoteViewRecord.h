// The piano-roll view's saved record (96 bytes, little-endian): its
// window's placement, the shown track, the controller pane's height, the
// top key, both zooms, the controller scale, the snap grid and the time
// base it was set for, the controller kind, number and channel, and the id
// of the tool button that is on (5 to 9, -1 for none).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
struct NoteViewRecord
{
    WINDOWPLACEMENT placement;
    int32_t track;
    int32_t ctrlPaneHeight;
    int32_t topKey;
    int32_t zoomTime;
    int32_t zoomKeys;
    int32_t ctrlScale;
    int32_t snapEnabled;
    int32_t snapGrid;
    int32_t snapPpq;
    int32_t ctrlKind;
    int32_t ctrlNumber;
    int32_t ctrlChannel;
    int32_t toolId;
};
#pragma pack(pop)

static_assert(sizeof(NoteViewRecord) == 96, "the piano-roll view's record is 96 bytes");

const int kNoteDefaultZoomTime = 50;
const int kNoteDefaultZoomKeys = 2;
const int kNoteDefaultTopKey = 72;
const int kNoteMaxCtrlPaneHeight = 132;

// A loaded record kept to what the view can show: zooms outside their sets
// (0 among them) become the defaults, the top key is kept to 0..127, the
// pane height to 0..132 and the controller kind to 0..5.
void SanitizeNoteViewRecord(NoteViewRecord& record);

// The snap grid a record gives for a song of songPpq ticks a quarter: the
// saved grid, rescaled when the record was saved at another time base; 1
// when the record has no usable grid.
long SnapGridFromRecord(const NoteViewRecord& record, int songPpq);
