/*
 * Finds where laid-out notes and times stand on the page, reading the finished measure, voice and
 * slot lists without changing them. FindNoteOnPage walks the slots and keeps its progress in the
 * StaffNoteSearch, and FindNoteRect wraps one such search. TimeToStaffX goes from the meter map to
 * a rounded grid position instead. Both ways end in SlotPositionX, so they agree on the x of a
 * position.
 */
#include "src32/wnx/views/staff/engine/StaffPositions.h"

#include <algorithm>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"

// Calling again with the same search finds the next tied piece: slot stays at the last hit and
// headLeft holds its left edge, which the strict comparison then passes over.
int FindNoteOnPage(const StaffLayoutView& view, StaffNoteSearch& search)
{
    const int last = std::min(view.page.lastSlot + 1, static_cast<int>(StaffMeasureSlots) - 1);
    if (search.staff < 0 || search.staff >= StaffMaxStaves)
        return 0;
    for (; search.slot <= last; ++search.slot)
    {
        const MeasureRecord& m = view.page.measures[search.slot];
        for (const VoiceRecord* v = m.voices[search.staff]; v; v = v->next)
        {
            // Positions are summed in 96ths of a whole note because slots of grid 32 and grid 48
            // can share a voice: a unit is 3 or 2 of them.
            int p96 = 0;
            for (const SlotRecord* c = v->slots; c; c = c->next)
            {
                const int grid = c->grid ? c->grid : 32;
                const int pos = p96 / (96 / grid);
                for (const NoteRecord* n = c->notes; n; n = n->next)
                {
                    if (n->stream != search.stream || n->index != search.index)
                        continue;
                    const int x = SlotPositionX(m, pos, grid);
                    StaffRect r;
                    const int shift = NoteHeadRect(view, x, *n, c->length, view.page.staves[search.staff], &r);
                    if (r.left > search.headLeft)
                    {
                        search.gridPos = pos;
                        search.slotCopy = *c;
                        search.noteCopy = *n;
                        search.slotX = x;
                        search.headLeft = r.left;
                        search.headShift = shift;
                        return 1;
                    }
                    // This piece is not right of headLeft, and without a tie onward no later piece
                    // can follow.
                    if (!(n->noteFlags & NoteTiedToNext))
                        return 0;
                }
                p96 += c->length * (96 / grid);
            }
        }
    }
    return 0;
}

int FindNoteRect(const StaffLayoutView& view, int staff, int slot, const NoteRecord& note, int x)
{
    StaffNoteSearch search{};
    search.slot = slot;
    search.staff = staff;
    search.stream = note.stream;
    search.index = note.index;
    search.headLeft = x;
    return FindNoteOnPage(view, search) ? search.headLeft : -1;
}

int TimeToStaffX(const StaffLayoutView& view, long time, int paneWidth, int* slotOut, int* ticksOut)
{
    if (!view.song)
        return StaffXNotVisible;
    const CMeterMap* map = view.song->GetMeterMap();
    int first = 1, beat = 1, tick = 0;
    map->Tick2Mbt(view.firstTime, &first, &beat, &tick);
    int measure = 1;
    map->Tick2Mbt(time, &measure, &beat, &tick);
    const int s = measure - first + 1;
    if (slotOut)
        *slotOut = s;
    // The last slot is refused too, since measures[s + 1] is read below.
    if (s < 0 || s > view.page.lastSlot || s >= StaffMeasureSlots - 1)
        return StaffXNotVisible;
    const MeasureRecord& m = view.page.measures[s];
    const int ppq = view.ppq, R = view.resolution;
    const long t = static_cast<long>(m.unitsPerBeat) * ppq / 8 * (beat - 1) + tick;
    if (ticksOut)
        *ticksOut = static_cast<int>(t);
    const int hw2 = view.headWidth() / 2;
    int x;
    if (view.noteGrid == 32 || view.noteGrid == 0)
    {
        // Rounds to the nearest step of ppq >> R ticks, then converts to 32nds. With ppq 480, R 2
        // and t 130: (60 + 130) / 120 = 1, shifted to 2.
        const long pos = ((static_cast<long>(ppq >> (R + 1)) + t) / std::max(1, ppq >> R)) << (3 - R);
        x = pos < m.Units() ? hw2 + SlotPositionX(m, static_cast<int>(pos), 32) : hw2 + view.page.measures[s + 1].x;
    }
    else
    {
        const int g = view.noteGrid;
        const long n = (static_cast<long>(g) * m.Units()) >> 5;
        // The same rounding in units of g. With ppq 480, R 2, g 48 and t 160: (3840 + 7680) / 7680
        // = 1, shifted to 4. A position rounded up to the measure's end takes the next measure's
        // x.
        const long pos = ((static_cast<long>(ppq) << (5 - R)) + g * t) / (static_cast<long>(ppq) << (6 - R)) << (4 - R);
        x = pos < n ? hw2 + SlotPositionX(m, static_cast<int>(pos), g) : hw2 + view.page.measures[s + 1].x;
    }
    return (view.originX < x && x < view.originX + paneWidth) ? x : StaffXNotVisible;
}
