// Positions on the laid-out page: the x of a time, and the laid-out pieces
// of one note event (a note tied over slots has several).
#pragma once

#include "src32/wnx/views/staff/engine/StaffLayoutView.h"

enum
{
    StaffXNotVisible = static_cast<int>(0x80000000u),
};

// What a search for the pieces of one note event starts from and finds.
struct StaffNoteSearch
{
    int slot;        // measure slot to start in; advanced as the search goes on
    int staff;
    CStream* stream; // the note event sought
    int index;
    int headLeft;    // only heads further right count
    // Found:
    int gridPos;
    SlotRecord slotCopy;
    NoteRecord noteCopy;
    int slotX;
    int headShift;
};

// 1 when a piece of the event lies right of headLeft (the search then holds
// it), else 0.
int FindNoteOnPage(const StaffLayoutView& view, StaffNoteSearch& search);
// The left edge of the next head of the note right of x, or -1.
int FindNoteRect(const StaffLayoutView& view, int staff, int slot, const NoteRecord& note, int x);
// The page x of a time on the laid-out page, or StaffXNotVisible when it is
// not inside the window (paneWidth wide from originX); the slot and the
// ticks into its measure are written out when asked.
int TimeToStaffX(const StaffLayoutView& view, long time, int paneWidth, int* slotOut = nullptr,
                 int* ticksOut = nullptr);
