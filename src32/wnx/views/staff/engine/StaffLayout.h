// The staff layout engine: builds the StaffPage of a view from its tracks'
// events, from a first shown measure, for a window width.
#pragma once

#include "src32/wnx/views/staff/engine/StaffLayoutView.h"

class CMeterKey;
class CEvent;

enum
{
    StaffLayoutNothing = -2,   // nothing laid out: the view is closing or was closed
    StaffLayoutWholePage = -1, // the whole page changed
    StaffOutOfMemoryStringId = 1,
    StaffMeterTooLongStringId = 1012,
};

// Lays out the page from the first shown measure (1-based) for a window
// width; trackFilter -1 lays out every track, else only that track's staves.
// Returns StaffLayoutNothing, StaffLayoutWholePage or the filter.
int LayoutStaffPage(StaffLayoutView& view, int trackFilter, int firstMeasure, int width);

// A meter key the staff view cannot show: 128 or more 32nd notes a measure.
bool IsMeterTooLong(const CMeterKey& key);
// 1 after showing string 1012 when a meter of the song is too long, else 0.
int CheckStaffMeters(const CSeq* song, IStaffLayoutHost* host);

// Record operations on the page.
// Frees every list of the page at once (the heap's blocks) and clears the
// list heads.
void DiscardPageLists(StaffLayoutView& view);
SlotRecord* NewSlot(LayoutHeap& heap, int length, int grid);
VoiceRecord* NewVoice(StaffLayoutView& view, const MeasureRecord& m, bool tickMode);
void FreeSlot(LayoutHeap& heap, SlotRecord* slot);
void FreeVoice(LayoutHeap& heap, VoiceRecord* voice);
void FreeVoices(LayoutHeap& heap, VoiceRecord* voice);
void FreeMarks(LayoutHeap& heap, MarkRecord* mark);
void ResetStaffMeasure(StaffLayoutView& view, int slot, int staff, bool tickMode);
void AddMark(StaffLayoutView& view, int staff, int slot, int offset, CStream* stream, int index);
// Moves every note of source into target, in step order; source keeps none.
void MergeNoteLists(SlotRecord* source, SlotRecord* target);
void InsertNoteByStep(SlotRecord* slot, NoteRecord* note);
bool SlotHasTieOut(const SlotRecord* slot);

// Scan steps, exposed for the tests.
void InitMeasureRecords(StaffLayoutView& view, int trackFilter, int firstMeasure0);
// Adds an event (a note or a mark) at a time (a note with its duration) to a
// staff in a measure slot, relative to the base tick.
void AddEventToPage(StaffLayoutView& view, const CEvent& event, long time, long duration, int track,
                    CStream* stream, int index, int staff, int slot, long baseTick);
bool InsertNoteInVoice(StaffLayoutView& view, VoiceRecord* voice, int start, int length, NoteRecord* note);
void AddNoteToVoices(StaffLayoutView& view, int staff, int slot, int offset, int length, const NoteRecord& note);

// Measure length in ticks of a measure record.
int MeasureTicks(const StaffLayoutView& view, const MeasureRecord& m);

// Page positions.
// x of a slot that starts at pos units of grid in measure m.
int SlotPositionX(const MeasureRecord& m, int pos, int grid);
// The rectangle of a note head; returns the head's shift.
struct StaffRect
{
    int left, top, right, bottom;
};
int NoteHeadRect(const StaffLayoutView& view, int slotX, const NoteRecord& note, int slotUnits,
                 const StaffRecord& staff, StaffRect* rect);
