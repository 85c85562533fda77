// Making, freeing and linking the page's list records.
#include "src32/wnx/views/staff/engine/StaffLayout.h"

SlotRecord* NewSlot(LayoutHeap& heap, int length, int grid)
{
    SlotRecord* slot = heap.New<SlotRecord>();
    slot->length = length;
    slot->grid = grid;
    return slot;
}

// FreeAll releases the records wholesale, so the list heads must be cleared with it or they would
// point at freed memory.
void DiscardPageLists(StaffLayoutView& view)
{
    view.heap.FreeAll();
    for (MeasureRecord& m : view.page.measures)
        for (int st = 0; st < StaffMaxStaves; ++st)
        {
            m.voices[st] = nullptr;
            m.marks[st] = nullptr;
        }
}

int MeasureTicks(const StaffLayoutView& view, const MeasureRecord& m)
{
    // Units are 32nds, ppq / 8 ticks each: 4 beats of 8 units at ppq 480 give 1920.
    return m.beats * m.unitsPerBeat * view.ppq / 8;
}

// A new voice is one empty slot spanning the measure, in ticks with grid 0 or in 32nds with grid
// 32. If that slot can't be made, the voice is freed before the exception goes on.
VoiceRecord* NewVoice(StaffLayoutView& view, const MeasureRecord& m, bool tickMode)
{
    VoiceRecord* voice = view.heap.New<VoiceRecord>();
    try
    {
        voice->slots = tickMode ? NewSlot(view.heap, MeasureTicks(view, m), 0) : NewSlot(view.heap, m.Units(), 32);
    }
    catch (...)
    {
        view.heap.Free(voice);
        throw;
    }
    return voice;
}

// Does not unlink the slot; the caller must drop its own pointer. Each next is read before its
// record is freed.
void FreeSlot(LayoutHeap& heap, SlotRecord* slot)
{
    NoteRecord* note = slot->notes;
    while (note)
    {
        NoteRecord* next = note->next;
        heap.Free(note);
        note = next;
    }
    heap.Free(slot);
}

void FreeVoice(LayoutHeap& heap, VoiceRecord* voice)
{
    SlotRecord* slot = voice->slots;
    while (slot)
    {
        SlotRecord* next = slot->next;
        FreeSlot(heap, slot);
        slot = next;
    }
    heap.Free(voice);
}

void FreeVoices(LayoutHeap& heap, VoiceRecord* voice)
{
    while (voice)
    {
        VoiceRecord* next = voice->next;
        FreeVoice(heap, voice);
        voice = next;
    }
}

void FreeMarks(LayoutHeap& heap, MarkRecord* mark)
{
    while (mark)
    {
        MarkRecord* next = mark->next;
        heap.Free(mark);
        mark = next;
    }
}

// Both heads are nulled before NewVoice, which may throw; the staff is then left empty rather than
// holding freed lists.
void ResetStaffMeasure(StaffLayoutView& view, int slot, int staff, bool tickMode)
{
    MeasureRecord& m = view.page.measures[slot];
    FreeVoices(view.heap, m.voices[staff]);
    m.voices[staff] = nullptr;
    FreeMarks(view.heap, m.marks[staff]);
    m.marks[staff] = nullptr;
    m.voices[staff] = NewVoice(view, m, tickMode);
}

void AddMark(StaffLayoutView& view, int staff, int slot, int offset, CStream* stream, int index)
{
    MarkRecord* mark = view.heap.New<MarkRecord>();
    mark->stream = stream;
    mark->index = index;
    mark->offset = offset;
    MarkRecord** link = &view.page.measures[slot].marks[staff];
    // Passing equal offsets keeps marks of the same time in the order they were added.
    while (*link && (*link)->offset <= offset)
        link = &(*link)->next;
    mark->next = *link;
    *link = mark;
}

// Keeps the list ascending by step, which the search for seconds relies on when it compares
// neighbours. A note of equal step goes in front of the one already there.
void InsertNoteByStep(SlotRecord* slot, NoteRecord* note)
{
    NoteRecord** link = &slot->notes;
    while (*link && (*link)->step < note->step)
        link = &(*link)->next;
    note->next = *link;
    *link = note;
}

void MergeNoteLists(SlotRecord* source, SlotRecord* target)
{
    NoteRecord* note = source->notes;
    source->notes = nullptr;
    while (note)
    {
        // Read next first, because InsertNoteByStep overwrites it. The source slot itself stays,
        // empty, for the caller to free.
        NoteRecord* next = note->next;
        InsertNoteByStep(target, note);
        note = next;
    }
}

bool SlotHasTieOut(const SlotRecord* slot)
{
    for (const NoteRecord* n = slot->notes; n; n = n->next)
        if (n->noteFlags & NoteTiedToNext)
            return true;
    return false;
}

int SlotPositionX(const MeasureRecord& m, int pos, int grid)
{
    if (grid == 32 || grid == 0)
        return m.x + ((pos * m.wholeWidth + 16) >> 5);
    // With wholeWidth 100, position 12 of grid 48 gives e = 38 and (24 + 1216) / 48 = 25, the same
    // x as position 8 of grid 32.
    const int e = (pos * m.wholeWidth + 16) >> 5;
    return m.x + (grid / 2 + 32 * e) / grid;
}

// The returned shift is not always applied to the rectangle: placements 3 and 4 move x as well,
// while 1, 2, 5 and 6 only report a shift.
int NoteHeadRect(const StaffLayoutView& view, int slotX, const NoteRecord& note, int slotUnits,
                 const StaffRecord& staff, StaffRect* rect)
{
    const StaffGlyphMetrics& g = view.metrics;
    const int w = slotUnits < 16 ? g.headWidth() : slotUnits < 32 ? g.halfHead.width : g.wholeHead.width;
    int x = slotX;
    int shift = 0;
    switch (note.noteFlags & NotePlacementMask)
    {
    case 3:
        x -= w - 1;
        shift = -(w - 1);
        break;
    case 4:
        x += w - 1;
        shift = w - 1;
        break;
    case 6:
        shift = -(w - 1);
        break;
    case 1:
    case 2:
    case 5:
        shift = w - 1;
        break;
    default:
        break;
    }
    const int space = g.staffSpace();
    // A step is half a staff space. With space 8, a note two steps under the top line gets top =
    // topLineY + 8 - 4, so the head is centred one space below that line.
    rect->top = (((staff.topLineStep - note.step) * space + 1) >> 1) + staff.topLineY - space / 2;
    rect->bottom = rect->top + space;
    rect->left = x;
    rect->right = x + w;
    return shift;
}
