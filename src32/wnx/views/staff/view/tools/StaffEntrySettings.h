// The one home of the staff view's note entry settings, which the tool
// bar's commands and the mouse tools both read and write: the Draw tool's
// element and note value, the snap switch and grid, and the marks of a drag
// or a scrub in progress.
#pragma once

#include "src32/wnx/shell/values/SnapGrid.h"

class CStream;

enum StaffToolKind
{
    StaffToolSelect = 6,
    StaffToolDraw = 7,
    StaffToolErase = 8,
    StaffToolScrub = 9,
};

struct StaffEntrySettings
{
    int drawKind = 17;       // the checked element button: 10 lyric .. 14 pedal, 15 whole .. 20 thirty-second
    int noteAlign = 0;       // grid position of the element last picked up
    int noteLength = 8;      // written length in thirty-seconds (x 3/2 dotted)
    int noteGrid = 32;       // 32 straight, 48 triplet (the layout reads a copy: CStaffView::SetNoteGrid)
    bool noteTied = false;
    int noteTicks = 480;     // sounding length of a new note
    int noteChannel = 0;
    int noteVelocity = 100;
    bool snapOn = true;      // the Snap box: snap to the grid while drawing and dragging
    SnapGrid snapGrid;       // the grid, automatic from the note value or set in the Snap dialog
    bool scrubbing = false;  // notes under the scrub line are coloured as sounding
    CStream* hiliteStream = nullptr; // the note being dragged, drawn grey
    int hiliteIndex = -1;

    bool Triplet() const { return noteGrid != 32; }
};
