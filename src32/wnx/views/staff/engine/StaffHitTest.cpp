/*
 * Turns a point of a staff pane into what lies there, and converts between times, steps and
 * coordinates. HitTestStaff narrows the point down from staff to measure slot to tick to step,
 * then looks for marks and note heads, and falls back to the key at the position. The finders
 * share a HitContext and write their result into the caller's StaffHit. PercCycle outlives a call,
 * so asking twice about the same point of a percussion staff can give another key; StaffTimeAtX
 * therefore puts it back.
 */
#include "src32/wnx/views/staff/engine/StaffHitTest.h"

#include <algorithm>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffPercussion.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"

namespace
{

// The choice among the keys bound to a percussion line or space: the step
// last resolved, how many keys are bound there and which one is chosen.
struct PercussionCycle
{
    int lastStep = 0;
    int count = 1;
    int index = 0;
} PercCycle;

// Bits, because lanes overlap: one point can lie in several at once.
enum Lane
{
    LaneChord = 1,
    LaneLyric = 2,
    LaneExpression = 4,
    LanePedal = 8,
};

// What the finders need for one hit test. lanes stays 0 until HitTestStaff has worked out which
// ones lie under the point.
struct HitContext
{
    const StaffLayoutView& view;
    const StaffHitQuery& query;
    StaffHit& hit;
    int entry;
    int staff;
    int slot;
    long measureStart;
    int lanes;
};

int entryLastStaff(const StaffTrackEntry& e)
{
    return e.firstStaff + (e.splitKey ? 1 : 0);
}

// beats times unitsPerBeat is the measure's length in 32nd notes, and ppq / 8 the ticks of one: 4
// beats of 8 units at 480 ticks per quarter give 1920 ticks, so the last one is 1919.
int measureLastTick(const StaffLayoutView& view, const MeasureRecord& m)
{
    return m.beats * m.unitsPerBeat * (view.ppq / 8) - 1;
}

// x of a tick in a measure, relative to the measure's x.
int tickX(const StaffLayoutView& view, const MeasureRecord& m, long tick)
{
    // wholeWidth is the width of a whole note, 4 * T ticks; adding 2 * T rounds to the nearest
    // pixel. With T 480 and width 200, tick 480 gives (96000 + 960) / 1920 = 50.
    const long long T = view.ppq;
    return static_cast<int>((tick * static_cast<long long>(m.wholeWidth) + 2 * T) / (4 * T));
}

bool isPedalEvent(const CEvent& e)
{
    return e.GetType() == CEvent::Control || e.GetType() == CEvent::RPN || e.GetType() == CEvent::NRPN;
}

// Marks of the point's measure and staff that lie under x.
int findMark(HitContext& c, int px)
{
    const StaffLayoutView& view = c.view;
    const MeasureRecord& m = view.page.measures[c.slot];
    const int hw = view.headWidth();
    for (const MarkRecord* mark = m.marks[c.staff]; mark; mark = mark->next)
    {
        const int centre = m.x + hw / 2 + tickX(view, m, mark->offset);
        // The marks must be in rising order of offset: the first one too far right ends the
        // search.
        if (centre > px + (hw + 1) / 2)
            break;
        if (!mark->stream || mark->index < 0 || mark->index >= mark->stream->GetLength())
            continue;
        const CEvent e = mark->stream->GetAt(mark->index);
        int right = centre;
        // A hairpin reaches over its duration, so it is hit anywhere along its length; other marks
        // are hit within about half a head's width of their centre.
        if (e.GetType() == CEvent::Hairpin)
            right += tickX(view, m, e.GetDur());
        if (right < px - (hw + 1) / 2)
            continue;
        int kind = 0;
        switch (e.GetType())
        {
        case CEvent::Lyric:
            if (c.lanes & LaneLyric)
                kind = c.query.findElements ? HitLyric : HitLyricSpot;
            break;
        case CEvent::Chord:
            if (c.lanes & LaneChord)
                kind = HitChord;
            break;
        case CEvent::Expression:
            if (c.lanes & LaneExpression)
                kind = HitExpression;
            break;
        case CEvent::Hairpin:
            if (c.lanes & LaneExpression)
                kind = HitHairpin;
            break;
        default:
            if (isPedalEvent(e) && (c.lanes & LanePedal))
                kind = HitPedal;
            break;
        }
        if (!kind)
            continue;
        c.hit.note.stream = mark->stream;
        c.hit.note.index = mark->index;
        c.hit.gridPos = GridPosition(mark->offset, view.ppq, view.resolution, view.noteGrid);
        c.hit.pointX = centre - view.originX;
        c.hit.event = e;
        c.hit.tickInMeasure = mark->offset;
        return kind;
    }
    return 0;
}

// A lyric of the staff's marks at grid position p of grid g.
int findLyricAt(HitContext& c, int p, int g)
{
    const StaffLayoutView& view = c.view;
    const MeasureRecord& m = view.page.measures[c.slot];
    for (const MarkRecord* mark = m.marks[c.staff]; mark; mark = mark->next)
    {
        if (!mark->stream || mark->index < 0 || mark->index >= mark->stream->GetLength())
            continue;
        const CEvent e = mark->stream->GetAt(mark->index);
        if (e.GetType() != CEvent::Lyric)
            continue;
        // Compares on the note's own grid, as lyric and note may differ by a few ticks and still
        // share a position. Marks come in time order, so a later position ends the search.
        const int pos = GridPosition(mark->offset, view.ppq, view.resolution, g);
        if (pos > p)
            return 0;
        if (pos == p)
        {
            c.hit.note.stream = mark->stream;
            c.hit.note.index = mark->index;
            c.hit.gridPos = p;
            c.hit.pointX = m.x + view.headWidth() / 2 + tickX(view, m, mark->offset) - view.originX;
            c.hit.event = e;
            c.hit.tickInMeasure = mark->offset;
            return HitLyric;
        }
    }
    return 0;
}

// Note heads under the point.
int findNote(HitContext& c, int px, int py)
{
    const StaffLayoutView& view = c.view;
    const StaffTrackEntry& entry = view.page.tracks[c.entry];
    const MeasureRecord& m = view.page.measures[c.slot];
    const bool lyricLane = (c.lanes & LaneLyric) != 0;
    // The lyric lane hangs under the first staff but serves both staves of a split entry, so the
    // notes of either are searched there.
    const int firstStaff = lyricLane && entry.splitKey ? entry.firstStaff : c.staff;
    const int lastStaff = lyricLane && entry.splitKey ? entry.firstStaff + 1 : c.staff;
    for (int staff = firstStaff; staff <= lastStaff; ++staff)
    {
        const StaffRecord& sr = view.page.staves[staff];
        for (const VoiceRecord* v = m.voices[staff]; v; v = v->next)
        {
            int p = 0, g = 32;
            for (const SlotRecord* s = v->slots; s; s = s->next)
            {
                // A slot's grid is the number of parts a whole note is divided into, with 0
                // standing for 32. When the grid changes, the running position is carried over: 8
                // on grid 32 becomes 8 * 48 / 32 = 12 on grid 48, still one quarter note.
                const int sg = s->grid ? s->grid : 32;
                if (sg != g)
                {
                    p = p * sg / g;
                    g = sg;
                }
                const int slotX = SlotPositionX(m, p, g);
                for (const NoteRecord* n = s->notes; n; n = n->next)
                {
                    if (!n->stream || n->index < 0 || n->index >= n->stream->GetLength())
                        continue;
                    StaffRect r;
                    const int shift = NoteHeadRect(view, slotX, *n, s->length, sr, &r);
                    const bool tiedIn = (n->noteFlags & NoteTiedFromPrevious) != 0;
                    // In the lyric lane the pointer is below the notes, so the x range alone
                    // decides, and a note tied from the previous one takes no lyric.
                    bool match;
                    if (lyricLane)
                        match = !tiedIn && r.left <= px && px < r.right;
                    else
                        match = r.left <= px && px < r.right && r.top <= py && py < r.bottom;
                    if (!match)
                        continue;
                    if (lyricLane && c.query.findElements)
                    {
                        const int saveStaff = c.staff;
                        c.staff = staff;
                        const int lyric = findLyricAt(c, p, g);
                        c.staff = saveStaff;
                        if (lyric)
                            return lyric;
                        // Without a lyric the note is a lyric place only
                        // for the lyric button.
                        if (c.query.insertKind != InsertLyric)
                            continue;
                    }
                    StaffHit& hit = c.hit;
                    hit.slot = *s;
                    hit.note = *n;
                    hit.gridPos = p;
                    hit.slotX = slotX;
                    hit.headLeft = r.left;
                    hit.headShift = shift;
                    hit.pointX = (r.left + r.right) / 2 - view.originX;
                    if (!lyricLane)
                        hit.pointY = (r.top + r.bottom) / 2 - view.originY;
                    // Only the key is taken from the stored note; the event keeps the time under
                    // the pointer, not the start of the tied note.
                    if (tiedIn)
                    {
                        hit.event.SetKey(n->stream->GetAt(n->index).GetKey());
                        return HitTiedNote;
                    }
                    hit.event = n->stream->GetAt(n->index);
                    hit.tickInMeasure = static_cast<int>(std::max(0L, hit.event.GetTime() - c.measureStart));
                    if (view.recording && n->stream == view.recordStream)
                        return HitNone;
                    return lyricLane ? HitLyricSpot : HitNote;
                }
                // A slot's position is the sum of the lengths before it, so slots without notes
                // must be counted too.
                p += s->length;
            }
        }
    }
    return 0;
}

int searchElements(HitContext& c, int px, int py)
{
    // When elements are not asked for, the search runs just for the lyric button in the lyric
    // lane, as a lyric is placed on a note.
    if (!(c.query.findElements || (c.query.insertKind == InsertLyric && (c.lanes & LaneLyric))))
        return 0;
    if (c.lanes)
        if (const int kind = findMark(c, px))
            return kind;
    return findNote(c, px, py);
}

// Chord, lyric and expression lanes belong to a track's first staff, the pedal lane to its last.
// With a space of 8 and lowerMarkY 100 on an unsplit track, lyrics take y 100 to 116, expressions
// 116 to 132 and pedals 104 to 120, so y 110 gives lyric and pedal.
int lanesAt(const StaffLayoutView& view, const StaffTrackEntry& entry, int staff, int py)
{
    const int sp = view.staffSpace();
    int lanes = 0;
    if (staff == entry.firstStaff)
    {
        const StaffRecord& s = view.page.staves[staff];
        if (s.upperMarkY - 7 * sp <= py && py <= s.upperMarkY - sp)
            lanes |= LaneChord;
        if (s.lowerMarkY <= py && py <= s.lowerMarkY + 2 * sp)
            lanes |= LaneLyric;
        if (s.lowerMarkY + 2 * sp <= py && py <= s.lowerMarkY + 4 * sp)
            lanes |= LaneExpression;
    }
    if (staff == entryLastStaff(entry))
    {
        const StaffRecord& s = view.page.staves[staff];
        const int top = s.lowerMarkY + sp / 2;
        if (top <= py && py <= top + 2 * sp)
            lanes |= LanePedal;
    }
    return lanes;
}

// The key of a percussion position: one of the keys bound to the display
// note at the step, chosen by PercCycle (nudge +1 above the centre, -1
// below it). The note record takes the binding's head and symbols. A
// display note that nothing is bound to and that is not the default one
// is unbound.
int percussionKey(StaffHit& hit, int step, int display, int nudge, bool* unbound)
{
    const CPercLayout* layout = hit.track ? hit.track->GetPercLayout() : nullptr;
    PercussionCycle& c = PercCycle;
    const int before = c.index;
    // Coming from a lower step starts at the first bound key, from a higher one at the last. While
    // the pointer stays on the step, a call with a nudge moves one key on and stops at either end:
    // with 3 keys, entering from below gives index 0, then 1 and 2 above the centre.
    if (step != c.lastStep)
    {
        c.count = std::max(1, layout ? layout->GetRealPitchCount(display) : 1);
        c.index = step > c.lastStep ? 0 : c.count - 1;
    }
    else if (nudge < 0 && c.index > 0)
        --c.index;
    else if (nudge > 0 && c.index < c.count - 1)
        ++c.index;
    c.index = std::clamp(c.index, 0, c.count - 1);
    // Must be worked out before lastStep is overwritten; arriving at a new step does not count as
    // a nudge.
    const bool nudged = step == c.lastStep && c.index != before;
    c.lastStep = step;
    if (layout && !layout->IsMappedDisplayPitch(display) &&
        layout->GetDefaultDisplayPitch(nullptr, nullptr, nullptr) != display)
        *unbound = true;
    hit.percussionNudged = nudged;
    return std::clamp(PercRealNote(hit.track, display, c.index, &hit.note), 0, 127);
}

} // namespace

void ResetPercussionCycle()
{
    PercCycle = PercussionCycle();
}

// Rounds ticks to the nearest position the resolution allows, in units of a whole note divided by
// grid. On grid 32 with ppq 480 and resolution 2, 250 ticks give (60 + 250) / 120 = 2, shifted to
// 4: four 32nds, or 240 ticks.
int GridPosition(int ticks, int ppq, int resolution, int grid)
{
    const int r = std::clamp(resolution, 0, 3);
    const unsigned T = static_cast<unsigned>(std::max(8, ppq));
    const unsigned t = static_cast<unsigned>(std::max(0, ticks));
    if (grid == 32 || grid == 0)
        return static_cast<int>((((T >> (r + 1)) + t) / std::max(1u, T >> r)) << (3 - r));
    // The same rounding on other grids, in 64 bits because of the product: grid 48, resolution 2
    // and 160 ticks at ppq 480 give (3840 + 7680) / 7680 = 1, shifted to 4, a third of a quarter
    // note.
    const unsigned long long num = (static_cast<unsigned long long>(T) << (5 - r)) + static_cast<unsigned long long>(t) * grid;
    return static_cast<int>((num / (static_cast<unsigned long long>(T) << (6 - r))) << (4 - r));
}

int TrackEntryOfStream(const StaffLayoutView& view, const CStream* stream)
{
    const CTrack* track = stream ? stream->GetParentTrack() : nullptr;
    if (!track)
        return -1;
    for (int e = 0; e < view.page.trackCount; ++e)
        if (view.page.tracks[e].track == track->GetTrackNumber())
            return e;
    return -1;
}

// The upper staff takes keys from the split key up, the lower one those below it. With a split at
// 60, key 59 is off the first staff and key 60 off the second.
bool IsOffSplitStaff(const StaffLayoutView& view, int entry, int staff, int key)
{
    if (entry < 0 || entry >= view.page.trackCount)
        return false;
    const StaffTrackEntry& e = view.page.tracks[entry];
    return e.splitKey && ((staff == e.firstStaff) == (key < e.splitKey));
}

int StaffStepY(const StaffRecord& staff, int step, int staffSpace)
{
    // A step is half a staff space, rounded up: with space 8 and topLineY 100, three steps under
    // the top line lie (24 + 1) >> 1 = 12 lower, at y 112.
    return (((staff.topLineStep - step) * staffSpace + 1) >> 1) + staff.topLineY;
}

int StaffXOfTime(const StaffLayoutView& view, long time, int paneWidth)
{
    const int x = TimeToStaffX(view, time, paneWidth);
    if (x != StaffXNotVisible)
        return x;
    return time < view.firstTime ? view.originX - 1 : view.originX + paneWidth;
}

long StaffTimeAtX(const StaffLayoutView& view, const StaffHitQuery& query)
{
    // Reuses the whole hit test with nothing to find or insert, so snapping applies as the query
    // asks.
    StaffHitQuery q = query;
    q.y = 0;
    q.findElements = false;
    q.insertKind = InsertNothing;
    StaffHit hit;
    // A question about time alone (at the pane's top) leaves the choice
    // among a percussion line's drums where the pointer left it.
    const PercussionCycle kept = PercCycle;
    HitTestStaff(view, q, hit);
    PercCycle = kept;
    return hit.event.GetTime();
}

StaffHitKind HitTestStaff(const StaffLayoutView& view, const StaffHitQuery& query, StaffHit& hit)
{
    hit.pointX = query.x;
    hit.pointY = query.y;
    hit.event = CEvent(CEvent::Note);
    hit.slot = SlotRecord{};
    hit.note = NoteRecord{};
    hit.note.index = -1;
    hit.gridPos = hit.slotX = hit.headLeft = hit.headShift = 0;
    hit.percussionNudged = false;

    if (query.y < 0 || query.y >= query.paneHeight)
        return HitNone;
    if (query.x < 0)
        return HitLeft;
    if (query.x >= query.paneWidth)
        return HitRight;
    const StaffPage& page = view.page;
    if (!view.song || page.trackCount <= 0 || page.staffCount <= 0 || page.lastSlot < 1)
        return HitNone;
    int px = query.x + view.originX;
    const int py = query.y + view.originY;
    const int sp = std::max(1, view.staffSpace());
    const int hw = view.headWidth();

    // The staff: the first whose lower boundary lies below the point.
    int entryIndex = page.trackCount - 1;
    int staffIndex = page.staffCount - 1;
    bool found = false;
    for (int e = 0; e < page.trackCount && !found; ++e)
    {
        const StaffTrackEntry& entry = page.tracks[e];
        for (int s = entry.firstStaff; s <= entryLastStaff(entry) && s < page.staffCount; ++s)
        {
            if (s == page.staffCount - 1)
            {
                entryIndex = e;
                staffIndex = s;
                found = true;
                break;
            }
            int boundary;
            if (entry.splitKey && s == entry.firstStaff)
            {
                // Between the two staves of a split the border depends on the split key: one space
                // above where that key would lie on the lower staff.
                const int splitStep = NoteToStaffPitch(std::clamp(entry.splitKey, 0, 127), 0, 0) & 0xFF;
                boundary = StaffStepY(page.staves[s + 1], splitStep, sp) - sp;
            }
            else
                boundary = page.staves[s + 1].topLineY - page.staves[s + 1].spaceAbove;
            if (boundary > py)
            {
                entryIndex = e;
                staffIndex = s;
                found = true;
                break;
            }
        }
    }
    const StaffTrackEntry& entry = page.tracks[entryIndex];
    const StaffRecord& staff = page.staves[staffIndex];
    hit.trackEntry = entryIndex;
    hit.staff = staffIndex;
    hit.track = nullptr;
    view.song->GetTracks()->Lookup(entry.track, &hit.track);

    // The measure slot.
    int slot = page.lastSlot;
    // Measures are counted from slot 1, and the last slot takes the points beyond the others.
    // beats * unitsPerBeat is in 32nds, hence the shift by 5: 3 beats of 8 units at width 200 give
    // (4800 + 16) >> 5 = 150.
    for (int s = 1; s < page.lastSlot; ++s)
    {
        const MeasureRecord& m = page.measures[s];
        if (m.x + ((m.beats * m.unitsPerBeat * m.wholeWidth + 16) >> 5) > px)
        {
            slot = s;
            break;
        }
    }
    const MeasureRecord& m = page.measures[slot];
    hit.measure = slot;
    const long measureStart = view.song->GetMeterMap()->Mbt2Tick(query.firstMeasure + slot - 1, 1, 0);

    // The tick under the point.
    const int t32 = view.ppq / 8;
    const int lastTick = std::max(0, measureLastTick(view, m));
    const int ww = std::max(1, m.wholeWidth);
    int offset = std::max(0, px - hw / 2 - m.x);
    // The inverse of tickX: 50 pixels at width 200 and ppq 480 give (96000 + 100) / 200 = 480. The
    // limit keeps a point past the last tick inside this measure.
    int tick = static_cast<int>(std::min<long long>(
        (static_cast<long long>(t32) * offset * 32 + ww / 2) / ww, lastTick));
    hit.event.SetTime(measureStart + tick);
    hit.tickInMeasure = tick;

    int kind = 0;
    if (px < page.measures[1].x - hw)
        kind = HitLeft;
    hit.pointX = m.x + tickX(view, m, tick) + hw / 2 - view.originX;
    if (hit.pointX < 0)
        kind = HitLeft;
    else if (hit.pointX >= query.paneWidth)
        kind = HitRight;

    // The step under the point, inside the steps the page can hold.
    int step = (staff.topLineStep * sp + 2 * staff.topLineY + sp / 2 - 2 * py) / sp;
    // The step just computed inverts StaffStepY: top line step 45 at y 100, space 8 and py 112
    // give 340 / 8 = 42, three steps down.
    if (step < StaffLowestStep)
    {
        step = StaffLowestStep;
        kind = HitBadPitch;
    }
    else if (step > StaffHighestStep)
    {
        step = StaffHighestStep;
        kind = HitBadPitch;
    }

    HitContext c{view, query, hit, entryIndex, staffIndex, slot, measureStart, 0};
    // A point outside the notes' area or range finds no element and is not snapped, yet still gets
    // its key and note fields below.
    if (!kind)
    {
        c.lanes = lanesAt(view, entry, staffIndex, py);
        int snapStep = 0;
        if (query.snap)
        {
            const int beat = m.unitsPerBeat * t32;
            // At most one beat; with snapping switched off the step is a single tick, which leaves
            // the tick as it is.
            snapStep = query.snapEnabled ? std::min(query.snapTicks, beat) : std::min(1, beat);
        }
        int element = searchElements(c, px, py);
        if (!element && snapStep > 0)
        {
            int snapped = ((tick + snapStep / 2) / snapStep) * snapStep;
            // A snap across the bar line goes back one step: tick 1900 with step 240 rounds to
            // 1920, past last tick 1919, and ends at 1680.
            if (snapped > lastTick)
                snapped -= snapStep;
            tick = std::max(0, snapped);
            hit.event.SetTime(measureStart + tick);
            hit.tickInMeasure = tick;
            hit.pointX = m.x + tickX(view, m, tick) + hw / 2 - view.originX;
            if (hit.pointX < 0)
                return HitLeft;
            if (hit.pointX >= query.paneWidth)
                return HitRight;
            px = hit.pointX + view.originX;
            element = searchElements(c, px, py);
        }
        if (element)
            return static_cast<StaffHitKind>(element);
    }

    // A position: the key at the step in the measure's key signature.
    hit.note.stream = nullptr;
    hit.note.index = -1;
    const int signature = m.keys[staffIndex].key;
    int key = std::clamp(StaffPitchToNote(step | 0x8000, signature, nullptr), 0, 127);
    const int stepY = StaffStepY(staff, step, sp);
    const int d = py - stepY;
    hit.pointY = stepY - view.originY;

    const bool percussion = IsPercussionClef(staff.clef);
    bool unbound = false;
    if (query.chromatic || percussion)
    {
        // A pointer about an eighth of a space or more off the step's centre means the key between
        // this step and its neighbour. From D, 62, towards C, 60, the change is 2 >> 1 = 1, giving
        // 61; from F, 65, towards E, 64, it is 0.
        const int t = (sp + 4) >> 3;
        int adjust = 0;
        if (d >= t)
        {
            if (key == 1)
                adjust = -1;
            else if (key > 1 && step > StaffLowestStep)
            {
                const int below = std::clamp(StaffPitchToNote((step - 1) | 0x8000, signature, nullptr), 0, 127);
                adjust = -((key - below) >> 1);
            }
        }
        else if (d <= -t)
        {
            if (key == 126)
                adjust = 1;
            else if (key < 126 && step < StaffHighestStep)
            {
                const int above = std::clamp(StaffPitchToNote((step + 1) | 0x8000, signature, nullptr), 0, 127);
                adjust = (above - key) >> 1;
            }
        }
        if (!percussion)
            key = std::clamp(key + adjust, 0, 127);
        else
            key = percussionKey(hit, step, key, d >= t ? -1 : d <= -t ? 1 : 0, &unbound);
    }
    hit.event.SetKey(key);
    // A percussion position is its line or space: the key chosen there is
    // drawn at that display note.
    const int word = percussion ? NoteToStaffPitch(StaffPitchToNote(step | 0x8000, 0, nullptr), 0, 0)
                                : NoteToStaffPitch(key, signature, 0);
    // A point off the staff's range keeps the clamped step it lies at.
    hit.note.step = kind == HitBadPitch ? step : (word & 0xFF);
    uint8_t accidental = static_cast<uint8_t>((word >> 8) & 0xFF);
    // The low byte of word is the step, the next the accidental. Its top bit is dropped except in
    // 0xA0, which would otherwise become 0x20.
    if (accidental != 0xA0)
        accidental &= 0x7F;
    hit.note.accidental = accidental;

    if (kind)
        return static_cast<StaffHitKind>(kind);
    switch (query.insertKind)
    {
    // A lyric needs a note, and searchElements above would have returned one.
    case InsertLyric: return HitNone;
    case InsertChord: return (c.lanes & LaneChord) ? HitChordSpot : HitNone;
    case InsertExpression: return (c.lanes & LaneExpression) ? HitExpressionSpot : HitNone;
    case InsertHairpin: return (c.lanes & LaneExpression) ? HitHairpinSpot : HitNone;
    case InsertPedal: return (c.lanes & LanePedal) ? HitPedalSpot : HitNone;
    default: break;
    }
    if (unbound)
        return HitNone;
    if (IsOffSplitStaff(view, entryIndex, staffIndex, key))
        return HitBadPitch;
    return HitStaff;
}
