/*
 * Draws a page of staves on a GDI device context, working in page coordinates once the window
 * origin is set. DrawStaffPage puts down the decorations and staff lines first, then walks slots,
 * staves and voices, then draws the marks, and ends with the Now line. The voice walk both paints
 * and widens upperMarkY and lowerMarkY of each staff; the marks hang from these, so the notes must
 * come before them. Positions inside a measure count in units of the slot's grid, 32 to a whole
 * note outside tuplets. A BeamGroup carries the open beam and tuplet from slot to slot:
 * FindBeamGroup fills it and DrawVoice closes it.
 */
#include "src32/wnx/views/staff/render/StaffRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"
#include "src32/wnx/views/staff/render/StaffNowLine.h"

namespace
{
// Width of the measure's beats without what stands in front of them. The 16 rounds to the nearest
// pixel: 3 beats of 8 units at a wholeWidth of 100 give 2416 >> 5 = 75.
int MeasureWidth(const MeasureRecord& m)
{
    return (m.beats * m.unitsPerBeat * m.wholeWidth + 16) >> 5;
}

// Starts one staff before topStaff, so a topStaff of 0 or 1 both give staff 0.
int FirstShownStaff(const StaffLayoutView& view)
{
    return std::max(0, view.topStaff - 1);
}

// Follows the partner links to the slot that stands at the end of the chain; a slot without a
// partner is its own end. The guard stops after 64 links, so a chain that loops cannot hang the
// drawing.
SlotRecord* StaffRendererPartnerEnd(SlotRecord* s)
{
    for (int guard = 0; s->partner && guard < 64; ++guard)
        s = s->partner;
    return s;
}

// State of one voice's walk through a measure. The tuplet outlives the beam groups inside it: a
// tupletFirst that is not null means a tuplet is open, and no other may start until DrawVoice has
// drawn its number and cleared it.
struct BeamGroup
{
    // Beat unit and beats per measure, or, inside a tuplet, the tuplet's unit and 3; both in the
    // current grid.
    int unit, count;
    bool compound;
    int voiceCount, voiceIndex, restStep;
    int beamY;
    SlotRecord* first;
    SlotRecord* last;
    // Shortest slot of the beam, or -1 to keep DrawVoice from thinning the beam to one line.
    int minLength;
    bool up;
    // An open tuplet: its first and last slots, the first one's position,
    // whether it needs a bracket and its number.
    SlotRecord* tupletFirst;
    SlotRecord* tupletLast;
    int tupletPos;
    bool bracket;
    int tupletNumber;
};

// Moves a shared rest to the height it would have if the voices sharing were not counted. With two
// voices, voice 1 rests at middle + 2; a shareCount of 1 and shareIndex of 0 add 2 - 4 and bring
// it to the middle, as for a lone voice.
int RestStepOf(const BeamGroup& b, const SlotRecord* p)
{
    return p->shareCount ? b.restStep + 2 * p->shareCount - 4 * (b.voiceIndex - p->shareIndex) : b.restStep;
}

// Whether a beam group starts at slot c (position p); fills the group.
bool FindBeamGroup(const StaffLayoutView& view, const StaffRecord& staff, int p, SlotRecord* c, BeamGroup& b,
                   bool beamRests)
{
    // Works out where the beam must end at the latest, then runs through the slots until one
    // cannot join. Inside a new tuplet the run goes on to the tuplet's end to find its last slot
    // and number, even after the beam itself has ended.
    int u = std::min(b.unit, 8);
    b.minLength = 8;
    int extra = 0;
    int groupEnd;
    if (b.compound && u < 8)
    {
        // The -1 survives the std::min over the slot lengths below, so the minLength == 1 case in
        // DrawVoice cannot apply to these groups.
        if (u <= 2)
            b.minLength = -1;
        u *= 3;
    }
    else
    {
        // n is how many slots of half a unit may share one beam from here. In compound time with
        // unit 8 it is what remains of six: 6 at p = 0, 4 at p = 8 and 2 at p = 16.
        int n = 0;
        if (b.compound && b.unit == 8 && p % 8 == 0)
            n = 6 - ((p / 4) % 6);
        else if ((b.count % 4 == 0 || b.unit > 8) && p % (2 * u) == 0)
            n = 4;
        if (n && c->length == u / 2)
        {
            int i = 1;
            for (SlotRecord* f = c->next; f && i < n && f->notes && f->length == u / 2; f = f->next)
                ++i;
            // Only whole further pairs lengthen the group. With u = 8 at p = 0, four slots of
            // length 4 give extra = 1 and a groupEnd of 16, while three give 0 and the group ends
            // at 8.
            if (i >= 2)
                extra = (i - 2) / 2;
        }
    }
    groupEnd = (p / u + extra + 1) * u;
    // Grid 32 is the plain grid; another grid means a tuplet, opened here only when none is open
    // yet.
    const bool tuplet = c->grid != 32 && !b.tupletFirst;
    // The next multiple of the tuplet's whole length after p: unit 4 and count 3 at p = 12 give
    // 24. The std::max guards the division against a zero unit or count.
    const int tupletEnd = (p / std::max(1, b.unit * b.count) + 1) * b.unit * b.count;
    b.last = c;
    int lowest = 127, highest = 0, largestSounding = 0, largestSel = 0;
    int maxLength = c->length, lastPos = p;
    const int start = p;
    bool in = true;
    for (SlotRecord* f = c; f && f->grid == c->grid && (!tuplet || p < tupletEnd); f = f->next)
    {
        // Once a slot crosses the group's end, is a rest that may not be beamed, or is a quarter
        // or longer, in stays false, so b.last marks the end of an unbroken run.
        if (f->length + p > groupEnd || (!f->notes && !beamRests) || f->length >= 8)
            in = false;
        if (in)
        {
            b.last = f;
            SlotRecord* q = StaffRendererPartnerEnd(f);
            // Height and voice are taken from the end of the partner chain, so that a shared slot
            // takes the direction of the voice it is shared with.
            const int sel = q->shareCount ? q->shareIndex : b.voiceIndex;
            if (q->notes)
            {
                lowest = std::min(lowest, q->notes->step);
                const NoteRecord* top = q->notes;
                while (top->next)
                    top = top->next;
                highest = std::max(highest, top->step);
            }
            else
            {
                // A rest counts as one step to either side of its middle, which keeps the beam off
                // it.
                const int rs = RestStepOf(b, q);
                lowest = std::min(lowest, rs - 1);
                highest = std::max(highest, rs + 1);
            }
            b.minLength = std::min(b.minLength, f->length);
            largestSounding = std::max(largestSounding, b.voiceCount - q->shareCount);
            largestSel = std::max(largestSel, sel);
        }
        else if (!tuplet)
            break;
        if (tuplet)
        {
            b.tupletLast = f;
            lastPos = p;
            maxLength = std::max(maxLength, f->length);
        }
        p += f->length;
    }
    if (tuplet)
    {
        b.tupletFirst = c;
        b.tupletPos = start;
        // A beam that covers the whole tuplet needs no bracket.
        b.bracket = b.last != b.tupletLast;
        // Total length over the longest slot: three slots of 4 are 12 / 4 = 3.
        b.tupletNumber = maxLength ? (b.tupletLast->length + lastPos - start) / maxLength : 0;
    }
    // One slot alone is no beam. The tuplet fields set above stay valid all the same, so a tuplet
    // can open on an unbeamed slot.
    if (b.last == c)
        return false;
    // A voice alone on the staff picks its stems by height. With several, voice 0 is the lowest
    // and has stems down, the others have stems up.
    b.up = largestSounding == 1 ? StemUpForSteps(lowest, highest, staff) : largestSel > 0;
    const int space = view.staffSpace();
    // The beam is level, 6 steps (three spaces) beyond the outermost note on its side.
    b.beamY = StepY(staff, b.up ? highest + 6 : lowest - 6, space);
    b.first = c;
    return true;
}

void DrawTie(HDC dc, int xs, int xe, int y, int space, bool above)
{
    // Draws half an ellipse one and a half spaces high, centred on y. GDI runs the arc
    // counterclockwise from its first point to its second, so going from right to left gives the
    // upper half and from left to right the lower one.
    const int top = y - 3 * space / 4, bottom = y + 3 * space / 4;
    if (xe <= xs)
        xe = xs + space;
    ::SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    if (above)
        ::Arc(dc, xs, top, xe, bottom, xe, y - 2, xs, y - 2);
    else
        ::Arc(dc, xs, top, xe, bottom, xs, y + 2, xe, y + 2);
}

// Walks a voice as the page shows it: drawn (extents kept) in slots 1 and
// up, painted only where the slot meets the area being drawn.
void DrawVoice(HDC dc, StaffLayoutView& view, const StaffInk& ink, int slotIndex, int staffIndex, VoiceRecord* voice,
               int vi, int vc, bool beamRests, const StaffHighlightState* highlight, bool visible,
               std::vector<StaffBeamRecord>* beams)
{
    // For each slot: adjust to its grid, open a beam group if none is open, draw stem and heads,
    // then the beam to the next slot, then the tuplet's number at its last slot. Slot 0 is walked
    // too, which settles its note placements, but it leaves no ink, extents or beam records.
    const MeasureRecord& m = view.page.measures[slotIndex];
    StaffRecord& staff = view.page.staves[staffIndex];
    const int space = ink.staffSpace(), hw = ink.headWidth();
    const bool drawn = slotIndex > 0;
    const bool paint = drawn && visible;
    BeamGroup b{};
    b.unit = m.unitsPerBeat;
    b.count = m.beats;
    b.compound = (m.measureFlags & MeasureCompound) != 0;
    b.voiceCount = vc;
    b.voiceIndex = vi;
    // Two steps make a space, so 4 steps below the top line is the middle line of five.
    const int middle = staff.clef == ClefPercussionOneLine ? staff.topLineStep : staff.topLineStep - 4;
    // Spreads the voices' rests 4 steps apart around the middle: one voice rests at the middle,
    // two at middle - 2 and middle + 2.
    b.restStep = middle + 4 * vi - 2 * vc + 2;
    bool inGroup = false;
    int p = 0, g = 32;
    // The next boundary of a run of triplets, where its beat unit is taken
    // again from the slot there (a triplet quarter group followed by
    // triplet eighths beams those by their own unit).
    int nb = 255;
    int x = m.x;
    int prevBeams = 0;
    int xt1 = 0, firstDir = 0, ups = 0, downs = 0, ymin = 0x7FFF, ymax = 0;
    for (SlotRecord* c = voice->slots; c; c = c->next)
    {
        int stemEnd = 0;
        SlotRecord* pc = StaffRendererPartnerEnd(c);
        const int dirSel = pc->shareCount ? pc->shareIndex : vi;
        // p counts in units of the grid, so it must be rescaled when the grid changes: 8 in grid
        // 32 becomes 12 in grid 48. Left as it was, the group ends and x positions that follow
        // would be wrong.
        if (c->grid != g)
        {
            if (c->grid == 32)
            {
                b.unit = m.unitsPerBeat;
                b.count = m.beats;
                b.compound = (m.measureFlags & MeasureCompound) != 0;
                p = p * 32 / g;
                nb = 255;
            }
            else
            {
                // The first slot sets the tuplet's unit, but at least half a beat, so a tuplet
                // that begins with a short note still fills a sensible span. With 8 units per beat
                // and a first slot of 4, the unit is 4 and at p = 12 the next boundary is 24.
                b.unit = std::max(c->length, m.unitsPerBeat / 2);
                b.count = 3;
                b.compound = true;
                p = c->grid * p / g;
                nb = (p / (3 * b.unit) + 1) * 3 * b.unit;
            }
            g = c->grid;
        }
        else if (g != 32 && p >= nb)
        {
            b.unit = std::max(c->length, m.unitsPerBeat / 2);
            nb = (p / (b.unit * b.count) + 1) * b.unit * b.count;
        }
        if (!inGroup)
        {
            inGroup = FindBeamGroup(view, staff, p, c, b, beamRests);
            prevBeams = 0;
        }
        bool up = b.up;
        // Kept apart because inGroup is cleared at the group's last slot, before the tuplet code
        // below asks whether this slot was beamed.
        const bool inGroupAtSlot = inGroup;
        int attachStep;
        int attachRestStep = 0;
        const NoteRecord* attach = nullptr;
        // A stem to the beam goes under the heads, as a single note's does,
        // so that a head redrawn in another colour covers it the same way.
        int groupBeams = 0;
        // Called even when nothing is painted, with a null DC, since the returned count decides
        // how many beams go to the next slot.
        auto drawGroupStem = [&] {
            if (inGroup)
                groupBeams = DrawStemAndFlags(paint ? dc : nullptr, &ink, x, StepY(staff, attachStep, space), b.beamY,
                                              attach, c->length, b.up, true, false);
        };
        if (!c->notes)
        {
            const int step = RestStepOf(b, pc);
            attachRestStep = step;
            // Of slots sharing a rest only the one at the end of the partner chain draws it, so it
            // appears once.
            if (!c->partner && paint)
                DrawRest(dc, ink, m, staff, p, c->length, c->grid, m.x, step);
            // A beamed rest's stem begins two steps from the rest's middle, on the side of the
            // beam.
            attachStep = up ? step + 2 : step - 2;
            drawGroupStem();
        }
        else
        {
            const NoteRecord* lowest = pc->notes;
            const NoteRecord* highest = pc->notes;
            while (highest->next)
                highest = highest->next;
            // The direction comes from the chain's end, so partners agree on it; sharing that
            // leaves one voice is treated as a lone voice.
            if (!inGroup)
                up = (vc - pc->shareCount == 1) ? StemUpForSteps(lowest->step, highest->step, staff) : dirSel > 0;
            const NoteRecord* low = c->notes;
            const NoteRecord* high = c->notes;
            while (high->next)
                high = high->next;
            // The stem starts at the note farthest from its tip and so passes all the others of
            // the slot.
            attach = up ? low : high;
            attachStep = attach->step;
            if (!inGroup)
            {
                const int ya = StepY(staff, attach->step, space);
                // A step is half a space, so the stem covers the chord plus three spaces, rounded
                // up. A chord spanning 4 steps at a space of 8 gets (10 * 8 + 1) >> 1 = 40 pixels.
                const int L = (((highest->step - lowest->step + 6) * space + 1) >> 1);
                const int ye = up ? ya - L : ya + L;
                stemEnd = ye;
                if (paint)
                    DrawStemAndFlags(dc, &ink, x, ya, ye, attach, c->length, up, true, true);
                // Extents grow whether or not the slot is painted, because marks hang from them
                // all along the staff. y grows downwards: upperMarkY takes the minimum, lowerMarkY
                // the maximum.
                if (drawn)
                {
                    const int flagRoom = c->length < 8 ? space >> 1 : 0;
                    if (up)
                    {
                        staff.lowerMarkY = std::max(staff.lowerMarkY, ya + (space + 1) / 2);
                        staff.upperMarkY = std::min(staff.upperMarkY, ye - flagRoom);
                    }
                    else
                    {
                        staff.lowerMarkY = std::max(staff.lowerMarkY, ye + flagRoom);
                        staff.upperMarkY = std::min(staff.upperMarkY, ya - (space + 1) / 2);
                    }
                }
            }
            drawGroupStem();
            for (NoteRecord* n = c->notes; n; n = n->next)
            {
                // Placements 1 and 2 depend on the stem, so they are settled here as 3 to 6 and
                // written back to the note. This must come before NoteHeadRect and before the skip
                // for unpainted slots. A settled placement is not changed by a later walk.
                const int placement = n->noteFlags & NotePlacementMask;
                int np = placement;
                if (placement == 1)
                    np = up ? 5 : 3;
                else if (placement == 2)
                    np = up ? 4 : 6;
                n->noteFlags = static_cast<uint8_t>((n->noteFlags & ~NotePlacementMask) | np);
                StaffRect r;
                const int shift = NoteHeadRect(view, x, *n, c->length, staff, &r);
                if (!paint)
                    continue;
                const COLORREF colour = highlight ? StaffNoteColourAt(*highlight, *n, highlight->nowTime) : 0;
                const int y = DrawNoteWithLedgers(dc, ink, x, r.left, shift, staff, *n, c->length, colour, up);
                if ((n->noteFlags & NoteTiedToNext) && y != -1)
                {
                    int xe = FindNoteRect(view, staffIndex, slotIndex, *n, r.left);
                    // With no matching note found, the tie runs to the end of the measure.
                    if (xe < 0)
                        xe = m.x + MeasureWidth(m);
                    // A lone voice ties on the side away from the stem. With several voices the
                    // tie goes on the stem's side, outwards: stems up, tie above.
                    DrawTie(dc, r.left + hw, xe, y, space, (vc > 1) == up);
                }
            }
        }
        if (inGroup)
        {
            const int ya = StepY(staff, attachStep, space);
            const int k = groupBeams;
            if (drawn)
            {
                // Room for the beam's thickness, at least one pixel; a space of 8 gives min(5, 4)
                // = 4.
                const int t = std::max(1, std::min(6 * space / 8 - 1, 4 * space / 8));
                if (b.up)
                {
                    staff.lowerMarkY = std::max(staff.lowerMarkY, ya + (space + 1) / 2);
                    staff.upperMarkY = std::min(staff.upperMarkY, b.beamY - t);
                }
                else
                {
                    staff.lowerMarkY = std::max(staff.lowerMarkY, b.beamY + t);
                    staff.upperMarkY = std::min(staff.upperMarkY, ya - (space + 1) / 2);
                }
            }
            // The last slot has nothing to its right to beam to; the next slot looks for a new
            // group.
            if (c == b.last)
                inGroup = false;
            else if (c->next)
            {
                SlotRecord* nextSlot = c->next;
                // The next slot's start, in this slot's grid; the tests below read the position's
                // bits to see where it falls in the beat.
                const int e = p + c->length;
                const int xN = StaffPositionX(m, e, c->grid);
                auto beam = [&](int x1, int x2, int count) {
                    if (count <= 0)
                        return;
                    if (paint)
                        DrawBeams(dc, ink, x1, b.beamY, x2, count, b.up);
                    if (beams && drawn)
                        beams->push_back({slotIndex, staffIndex, vi, x1, x2, count});
                };
                // In a group with slots of length 1, only one line crosses each multiple of 4
                // units, which splits a long run into readable parts. The joints next to the
                // group's first and last slots keep their full count.
                if (c != b.first && nextSlot != b.last && b.minLength == 1 && e % 4 == 0)
                    beam(x, xN, 1);
                else
                {
                    // Draws nothing: with a null DC and ink the call just gives the number of
                    // beams for the next slot's length.
                    const int kN = DrawStemAndFlags(nullptr, nullptr, 0, 0, 0, nullptr, nextSlot->length, false,
                                                    false, false);
                    if (kN == k)
                        beam(x, xN, k);
                    else if (kN < k)
                    {
                        beam(x, xN, kN);
                        // The extra beams become a stub one head wide. The group's first slot can
                        // only have it on the right; otherwise the position decides. With k = 2
                        // the bit is 2: a slot ending at 6 gets its stub here, one ending at 8 got
                        // it from the slot before. The k <= 3 test keeps the shift from going
                        // negative.
                        if (c == b.first || (k <= 3 && (e & (1 << (3 - k)))))
                            beam(x, x + hw, k);
                    }
                    else
                    {
                        beam(x, xN, k);
                        // The counterpart for a next slot with more beams: its stub points back to
                        // the left, and must do so at the group's last slot, which has no beam
                        // after it.
                        if (nextSlot == b.last || (kN <= 3 && (e & (1 << (3 - kN)))))
                            beam(xN - hw, xN, kN);
                    }
                }
                (void)prevBeams;
            }
        }
        if (b.tupletFirst)
        {
            // 2 is a rest outside a beam, which has no stem and takes no side; 1 is stem up and 0
            // stem down.
            const int dir = (!c->notes && !inGroupAtSlot) ? 2 : ((inGroupAtSlot ? b.up : up) ? 1 : 0);
            if (c == b.tupletFirst)
            {
                xt1 = x;
                firstDir = dir;
                ups = downs = 0;
                ymin = 0x7FFF;
                ymax = 0;
            }
            // Where the stem ends: at the beam if there is one, otherwise at its own tip. With the
            // heads it gives the vertical reach, ymin to ymax, that the number must clear.
            const int end = inGroupAtSlot ? b.beamY : stemEnd;
            if (dir == 2)
            {
                ymin = std::min(ymin, StepY(staff, attachRestStep + 2, space));
                ymax = std::max(ymax, StepY(staff, attachRestStep - 2, space));
            }
            else if (dir == 1)
            {
                ++ups;
                ymin = std::min(ymin, end);
                ymax = std::max(ymax, StepY(staff, attachStep - 1, space));
            }
            else
            {
                ++downs;
                ymax = std::max(ymax, end);
                ymin = std::min(ymin, StepY(staff, attachStep + 1, space));
            }
            if (c == b.tupletLast)
            {
                // The number goes to the side where most stems point; a tie, or a tuplet of rests
                // alone, puts it above.
                const bool above = downs <= ups;
                int xt2 = x;
                // An up stem stands at the right of its head, so the span moves one head width to
                // run from stem to stem.
                if (firstDir == 1 && above)
                    xt1 += hw;
                if (dir != 0 || above)
                    xt2 += hw;
                const int centre = (xt1 + xt2) >> 1;
                const int y = above ? ymin - ::MulDiv(space, 5, 8) : ymax + ::MulDiv(space, 5, 8);
                // Marks must also clear the number, so two spaces are kept for it even when it is
                // not painted.
                if (drawn && ink.fonts.tuplet)
                {
                    if (above)
                        staff.upperMarkY = std::min(staff.upperMarkY, y - 2 * space);
                    else
                        staff.lowerMarkY = std::max(staff.lowerMarkY, y + 2 * space);
                }
                if (paint && ink.fonts.tuplet)
                {
                    HGDIOBJ oldFont = ::SelectObject(dc, ink.fonts.tuplet);
                    const UINT oldAlign = ::SetTextAlign(dc, (above ? TA_BOTTOM : TA_TOP) | TA_CENTER);
                    char number[16];
                    const int n = std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(b.tupletNumber));
                    ::TextOutA(dc, centre, y, number, n);
                    if (b.bracket)
                    {
                        SIZE e{};
                        ::GetTextExtentPoint32A(dc, number, n, &e);
                        // The bracket runs at half the number's height with a gap as wide as the
                        // number, and its hooks turn back towards the notes at y.
                        const int yb = above ? y - e.cy / 2 : y + e.cy / 2;
                        const int l = xt1 - hw / 2, r = xt2 + hw / 2;
                        const POINT leftHook[3] = {{l, y}, {l, yb}, {centre - e.cx / 2, yb}};
                        const POINT rightHook[3] = {{centre + e.cx / 2, yb}, {r, yb}, {r, y}};
                        ::Polyline(dc, leftHook, 3);
                        ::Polyline(dc, rightHook, 3);
                    }
                    ::SetTextAlign(dc, oldAlign);
                    ::SelectObject(dc, oldFont);
                }
                // Frees the state so that FindBeamGroup can open the next tuplet.
                b.tupletFirst = nullptr;
                b.tupletLast = nullptr;
            }
        }
        // Advance p first: x is the position of the next slot, still measured in this slot's grid.
        // A change of grid is handled at the top of the loop.
        p += c->length;
        x = StaffPositionX(m, p, c->grid);
    }
}
} // namespace

int StaffPositionX(const MeasureRecord& m, int position, int grid)
{
    return SlotPositionX(m, position, grid);
}

void DrawBarLine(HDC dc, const StaffLayoutView& view, int x, bool doubleBar)
{
    const StaffPage& page = view.page;
    const int space = view.staffSpace();
    // The second line of a double bar stands a third of a head width to the right of the first.
    for (int pass = 0; pass < (doubleBar ? 2 : 1); ++pass)
    {
        const int bx = x + pass * (view.headWidth() / 3);
        for (int e = 0; e < page.trackCount; ++e)
        {
            const StaffTrackEntry& entry = page.tracks[e];
            const StaffRecord& first = page.staves[entry.firstStaff];
            // A track with a split key has two staves, and the bar line runs through both and the
            // gap between them.
            const StaffRecord& last = page.staves[entry.firstStaff + (entry.splitKey ? 1 : 0)];
            int top = first.topLineY, bottom = last.topLineY + 4 * space + 1;
            if (first.clef == ClefPercussionOneLine)
            {
                // A one-line staff has no height of its own, so the bar reaches one space above
                // and below the line.
                top = first.topLineY - space;
                bottom = first.topLineY + space + 1;
            }
            DrawBlackRect(dc, bx, top, bx, bottom);
        }
    }
}

void DrawStaffLines(HDC dc, const StaffLayoutView& view, const StaffInk& ink, int lineX, int lineWidth, int systemX,
                    bool finalBar)
{
    const StaffPage& page = view.page;
    const int space = ink.staffSpace(), hw = ink.headWidth();
    // At the start of a system one head width is left free on the left for the brace bars.
    const int xs = systemX + (view.lineStart ? hw : 0);
    const int xe = lineX + lineWidth;
    // A paint of part of the page skips the staves it cannot reach.
    RECT clip{};
    // GetClipBox returns more than NULLREGION only for a box with something in it. On an empty
    // region, an error or a null DC no staff is skipped.
    const bool clipped = dc && ::GetClipBox(dc, &clip) > NULLREGION;
    for (int st = FirstShownStaff(view); st < page.staffCount; ++st)
    {
        const StaffRecord& s = page.staves[st];
        const int lines = s.clef == ClefPercussionOneLine ? 1 : 5;
        if (clipped && (s.topLineY >= clip.bottom || s.topLineY + (lines - 1) * space + 1 <= clip.top))
            continue;
        for (int k = 0; k < lines; ++k)
            DrawBlackRect(dc, xs, s.topLineY + k * space, xe, s.topLineY + k * space + 1);
    }
    // Everything below, the brace bars, closing bar and joining line, belongs to a page that
    // begins a system.
    if (!view.lineStart || page.staffCount == 0)
        return;
    for (int e = 0; e < page.trackCount; ++e)
    {
        const StaffTrackEntry& entry = page.tracks[e];
        const StaffRecord& first = page.staves[entry.firstStaff];
        int top = first.topLineY, bottom = first.topLineY + 4 * space + 1;
        if (first.clef == ClefPercussionOneLine)
        {
            top = first.topLineY - space;
            bottom = first.topLineY + space + 1;
        }
        if (entry.splitKey)
        {
            bottom = page.staves[entry.firstStaff + 1].topLineY + 4 * space + 1;
            const int xb = systemX + hw;
            // A thick bar in the free space left of the lines ties the two staves of a split track
            // together.
            DrawBlackRect(dc, xb - ::MulDiv(hw, 2, 3), top, xb - ::MulDiv(hw, 1, 3), bottom);
        }
        if (finalBar)
        {
            // A thick bar ending at the right edge with a thin line to its left: at a head width
            // of 12 the thick one begins at xe - 4 and the thin one stands at xe - 8.
            DrawBlackRect(dc, xe - hw / 3, top, xe, bottom);
            DrawBlackRect(dc, xe - 2 * (hw / 3), top, xe - 2 * (hw / 3), bottom);
        }
        else
            DrawBlackRect(dc, xe, top, xe, bottom);
    }
    const StaffRecord& first = page.staves[0];
    const StaffRecord& last = page.staves[page.staffCount - 1];
    const int top = first.clef == ClefPercussionOneLine ? first.topLineY - space : first.topLineY;
    const int bottom = last.clef == ClefPercussionOneLine ? last.topLineY + 1 : last.topLineY + 4 * space + 1;
    DrawBlackRect(dc, xs, top, xs, bottom);
}

namespace
{
// The left end of what stands in front of slot i's notes: its bar line, or
// the clefs, key and meter signatures of the system's start.
int DecorationLeft(const StaffLayoutView& view, const StaffInk& ink, const MeasureRecord& m, int i)
{
    // Takes the same steps to the left as DrawMeasureDecorations without drawing. The two must be
    // changed together: the clip test and the start of the staff lines rest on this result.
    const int hw = ink.headWidth();
    const int keyCount = (m.measureFlags & MeasureKeyCountMask) >> MeasureKeyCountShift;
    const bool meter = (m.measureFlags & MeasureMeterDrawn) != 0;
    int x = m.x - m.minSlotWidth + ((!keyCount && !meter) ? hw : 0);
    if (meter)
        x -= 2 * hw;
    if (keyCount)
        x -= keyCount * ink.g.sharp.width + hw / 2;
    if (i == 1 && view.lineStart)
        x -= ink.g.bassClef.width + hw;
    else
        x -= (keyCount || meter) ? hw / 3 + hw / 2 : 1;
    return x;
}

void DrawMeasureDecorations(HDC dc, StaffLayoutView& view, const StaffInk& ink, const StaffRenderOptions& o)
{
    StaffPage& page = view.page;
    const int space = ink.staffSpace(), hw = ink.headWidth();
    const StaffGlyphMetrics& g = ink.g;
    // A paint of part of the page skips the decorations it cannot reach.
    RECT clip{};
    const bool clipped = ::GetClipBox(dc, &clip) > NULLREGION;
    for (int i = 1; i <= page.lastSlot && i < StaffMeasureSlots; ++i)
    {
        // Works from the notes leftwards: meter, key, then clefs or a bar line. Each part moves x
        // left by its own width before it draws.
        const MeasureRecord& m = page.measures[i];
        const int left = DecorationLeft(view, ink, m, i);
        if (clipped && (left - 2 * hw >= clip.right || m.x + 2 * hw <= clip.left))
        {
            // The staff lines cross the whole pane, so they are still needed when slot 1's own
            // signs are out of reach.
            if (i == 1)
                DrawStaffLines(dc, view, ink, o.lineX, o.lineWidth, left - hw, o.finalBar);
            continue;
        }
        const int keyCount = (m.measureFlags & MeasureKeyCountMask) >> MeasureKeyCountShift;
        const bool meter = (m.measureFlags & MeasureMeterDrawn) != 0;
        int x = m.x - m.minSlotWidth + ((!keyCount && !meter) ? hw : 0);
        if (meter)
        {
            x -= 2 * hw;
            for (int st = FirstShownStaff(view); st < page.staffCount; ++st)
            {
                const StaffRecord& s = page.staves[st];
                const int my = s.clef == ClefPercussionOneLine ? s.topLineY : s.topLineY + 2 * space;
                // The lower digit is the number of beat units in a whole note: 8 units per beat
                // give 4. A zero unit is taken as 1 to avoid dividing by zero.
                DrawMeterDigits(dc, x, my, m.beats, 32 / std::max(1, m.unitsPerBeat), hw, 2 * hw, space);
            }
        }
        if (keyCount)
        {
            // The width is reserved once from the measure's count, so all staves' signatures start
            // at the same x although each staff has its own key.
            x -= keyCount * g.sharp.width + hw / 2;
            for (int st = FirstShownStaff(view); st < page.staffCount; ++st)
            {
                const StaffRecord& s = page.staves[st];
                const StaffKey& k = m.keys[st];
                DrawKeySignature(dc, x, k.key, k.keyFlags & KeyFlagCountMask, (k.keyFlags & KeyFlagNaturalsAsFlats) != 0,
                                 s.clef, s.topLineStep, s.topLineY, g.sharp.width, space);
            }
        }
        if (i == 1 && view.lineStart)
        {
            x -= g.bassClef.width + hw;
            for (int st = FirstShownStaff(view); st < page.staffCount; ++st)
                DrawClef(dc, ink, x + ::MulDiv(hw, 2, 3), page.staves[st].topLineY, page.staves[st].clef);
            if (page.trackCount > 1 && ink.fonts.staffName)
            {
                HGDIOBJ old = ::SelectObject(dc, ink.fonts.staffName);
                const UINT align = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
                for (int e = 0; e < page.trackCount; ++e)
                {
                    const StaffTrackEntry& entry = page.tracks[e];
                    const StaffRecord& s = page.staves[entry.firstStaff];
                    CTrack* track = nullptr;
                    const char* name = "";
                    if (view.song && view.song->GetTracks()->Lookup(entry.track, &track) && track)
                        name = track->GetName();
                    // Track numbers are shown from 1. A missing track or name leaves just the
                    // number, and snprintf cuts a name too long for the buffer.
                    char text[300];
                    std::snprintf(text, sizeof text, "%d: %s", entry.track + 1, name ? name : "");
                    const int x1 = page.measures[1].x;
                    // The name wraps between the clef's left edge and the first notes, and is held
                    // to the space below the track's first staff.
                    RECT r{x, s.topLineY + space + (s.clef == ClefPercussionOneLine ? 0 : 4 * space),
                           x1 - (s.clef == ClefPercussionOneLine ? 2 * hw : hw / 2), 0};
                    r.bottom = r.top + s.spaceBelow;
                    ::DrawTextA(dc, text, -1, &r, DT_NOPREFIX | DT_WORDBREAK);
                }
                ::SetTextAlign(dc, align);
                ::SelectObject(dc, old);
            }
            if (ink.fonts.staffName && page.staffCount)
            {
                HGDIOBJ old = ::SelectObject(dc, ink.fonts.staffName);
                const UINT align = ::SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
                char text[16];
                std::snprintf(text, sizeof text, "%u ", static_cast<unsigned>(o.firstMeasure));
                ::TextOutA(dc, x, page.staves[0].topLineY - ((3 * space) >> 1), text,
                           static_cast<int>(std::strlen(text)));
                ::SetTextAlign(dc, align);
                ::SelectObject(dc, old);
            }
        }
        else
        {
            x -= (keyCount || meter) ? hw / 3 + hw / 2 : 1;
            // A measure with a key signature gets a double bar.
            DrawBarLine(dc, view, x, keyCount != 0);
        }
        // Comes last because only now is x the left end of all that stands in front of the first
        // measure.
        if (i == 1)
            DrawStaffLines(dc, view, ink, o.lineX, o.lineWidth, x - hw, o.finalBar);
    }
}
} // namespace

namespace
{
// Whether what slot i draws can reach into the clip box: its notes start
// left of the slot's x by the accidentals, its ties end in the next slot.
bool SlotMeetsClip(const StaffLayoutView& view, int i, const RECT& clip)
{
    // The right edge is the end of the next slot, or of this one when it is the last on the page.
    // The margin of four head widths takes in heads and signs that stick out.
    const StaffPage& page = view.page;
    const MeasureRecord& m = page.measures[i];
    const int margin = 4 * view.headWidth();
    const int left = m.x - m.minSlotWidth - margin;
    const MeasureRecord& last = page.measures[i < page.lastSlot && i + 1 < StaffMeasureSlots ? i + 1 : i];
    const int right = last.x + MeasureWidth(last) + margin;
    return left < clip.right && right > clip.left;
}

// Whether what a voice of slot i draws can reach the DC's clip region: its
// notes with their stems, beams and tuplet numbers, its rests, its ties
// into the next slot.
bool VoiceMeetsClip(HDC dc, const StaffLayoutView& view, int i, const StaffRecord& staff, const VoiceRecord* voice)
{
    // Starts from the staff's own 8 steps so that rests count even in a voice without notes, then
    // widens to the outermost notes. The 8 spaces added above and below leave room for stems,
    // beams and numbers.
    int low = staff.topLineStep - 8, high = staff.topLineStep; // the staff itself: rests
    for (const SlotRecord* c = voice->slots; c; c = c->next)
        for (const NoteRecord* n = c->notes; n; n = n->next)
        {
            low = std::min(low, static_cast<int>(n->step));
            high = std::max(high, static_cast<int>(n->step));
        }
    const StaffPage& page = view.page;
    const MeasureRecord& m = page.measures[i];
    const MeasureRecord& last = page.measures[i < page.lastSlot && i + 1 < StaffMeasureSlots ? i + 1 : i];
    const int margin = 4 * view.headWidth(), space = view.staffSpace();
    RECT r{m.x - m.minSlotWidth - margin, StepY(staff, high, space) - 8 * space, last.x + MeasureWidth(last) + margin,
           StepY(staff, low, space) + 8 * space};
    // RectVisible tests the region itself, so a voice lying between two separate dirty areas is
    // left out although it is inside their bounding box.
    return ::RectVisible(dc, &r) != FALSE;
}

// Where the first shown measure starts, right of its clefs and signatures.
int FirstMeasureStart(const StaffLayoutView& view)
{
    // The same x from which the decorations start leftwards, so a clip placed here does not cut
    // the notes' side.
    const MeasureRecord& m = view.page.measures[1];
    const bool plain = !(m.measureFlags & (MeasureKeyCountMask | MeasureMeterDrawn));
    return m.x - m.minSlotWidth + (plain ? view.headWidth() : 0);
}
} // namespace

COLORREF StaffNoteColourAt(const StaffHighlightState& h, const NoteRecord& n, long time)
{
    // A note without a stream, or whose index no longer falls inside it, is black rather than read
    // out of range.
    if (!n.stream || n.index < 0 || n.index >= n.stream->GetLength())
        return 0;
    long start = 0;
    const CEvent& ev = n.stream->GetRefAt(n.index, &start);
    // The colour is asked for at the given time, not at the state's nowTime, so a caller can
    // compare two moments.
    return EventHiliteColor(h, n.stream, n.index, start, true, ev.GetDur(), 0x7FFFFFFF, time);
}

void DrawStaffPage(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
                   std::vector<StaffBeamRecord>* beams)
{
    StaffInk ink{view.metrics, fonts};
    // The outer save covers pens, fonts, text settings and clip; the early selections need no
    // undoing of their own because the last RestoreDC takes them all back.
    const int saved = ::SaveDC(dc);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
    if (fonts.notation)
        ::SelectObject(dc, fonts.notation);
    ::SetTextAlign(dc, TA_BASELINE);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::SetBkMode(dc, TRANSPARENT);
    POINT oldOrigin;
    ::SetWindowOrgEx(dc, view.originX, view.originY, &oldOrigin);
    // A fresh page has no Now line on it yet.
    if (!options.keepNowLine)
        view.nowLineX = StaffNowLineNone;

    // Drawn before the clip is narrowed below, which would cut these signs off.
    DrawMeasureDecorations(dc, view, ink, options);

    StaffPage& page = view.page;
    // The frame in page coordinates; notes and lyrics keep off the clefs and
    // signatures in front of the first measure of a system.
    RECT frame = options.frame;
    ::OffsetRect(&frame, view.originX, view.originY);
    // Without a frame nothing limits the page but the device (16-bit
    // coordinates on the oldest systems).
    if (::IsRectEmpty(&options.frame))
        frame = {-30000, -30000, 30000, 30000};
    // The inner save is for the clip alone. It holds for notes and lyrics and is dropped before
    // chord symbols, expressions and pedal marks.
    const int clipSave = ::SaveDC(dc);
    // A page scrolled beyond the signatures has none in view and needs no narrower clip.
    if (view.lineStart && page.lastSlot >= 1 && view.originX < FirstMeasureStart(view))
    {
        frame.left = FirstMeasureStart(view);
        // Off the screen the notes also end with the last measure; on the screen they may run to
        // the edge of the pane.
        if (!options.screen)
            frame.right = page.measures[page.lastSlot].x + MeasureWidth(page.measures[page.lastSlot]);
        ::IntersectClipRect(dc, frame.left, frame.top, frame.right, frame.bottom);
    }
    RECT clip{};
    // An empty box meets no slot, so nothing is painted, yet the walk can still gather extents.
    if (::GetClipBox(dc, &clip) == NULLREGION)
        ::SetRectEmpty(&clip);

    const int space = ink.staffSpace();
    // A redraw of part of a page drawn whole before finds the extents the
    // marks hang from in place: it walks only the measures it draws.
    const bool walkAll = !options.clipOnly || !view.extentsDrawn;
    for (int i = 0; i <= page.lastSlot && i < StaffMeasureSlots; ++i)
    {
        const MeasureRecord& m = page.measures[i];
        // Slot 0 is never visible, so a partial redraw skips it and with it the reset of the
        // extents below.
        const bool visible = i > 0 && SlotMeetsClip(view, i, clip);
        if (!walkAll && !visible)
            continue;
        for (int st = 0; st < page.staffCount; ++st)
        {
            StaffRecord& staff = page.staves[st];
            // Slot 0 comes first and sets every staff's extents to one space outside its lines,
            // before any voice widens them.
            if (i == 0)
            {
                staff.upperMarkY = staff.topLineY - space;
                staff.lowerMarkY = staff.topLineY + space + (staff.clef == ClefPercussionOneLine ? 0 : 4 * space);
            }
            VoiceRecord* first = m.voices[st];
            if (!first)
                continue;
            // A first voice that is a single rest is drawn as one rest for the whole measure and
            // leaves the extents as they are.
            if (first->slots && !first->slots->next && !first->slots->notes)
            {
                if (visible)
                    DrawRest(dc, ink, m, staff, -1, m.Units(), 32, m.x, 0x80);
                continue;
            }
            // The voices must be counted before the first is drawn, since stem directions, tie
            // sides and rest heights depend on the total.
            int vc = 0;
            for (VoiceRecord* v = first; v; v = v->next)
                ++vc;
            int vi = 0;
            for (VoiceRecord* v = first; v; v = v->next, ++vi)
                DrawVoice(dc, view, ink, i, st, v, vi, vc, options.beamRests, options.highlight,
                          visible && VoiceMeetsClip(dc, view, i, staff, v), beams);
        }
    }
    if (walkAll)
        view.extentsDrawn = true;
    // Draws every mark, in its colour at the current time, or black when there is no highlight.
    StaffMarkPass full;
    full.highlight = options.highlight;
    full.newTime = options.highlight ? options.highlight->nowTime : 0x7FFFFFFF;
    DrawLyrics(dc, view, ink, options.leadingHyphen, full);
    ::RestoreDC(dc, clipSave);
    DrawChordSymbols(dc, view, ink, full);
    DrawExpressions(dc, view, ink, options.firstMeasure, full);
    DrawPedalMarks(dc, view, ink, full);
    // The Now line goes on after all other drawing: it inverts what lies beneath, and ink laid
    // over it later would spoil its removal.
    if (options.screen && options.highlight && !options.keepNowLine)
    {
        int slot = 0;
        const int x = TimeToStaffX(view, options.highlight->nowTime, options.paneWidth, &slot);
        // Slot 0, the measure before the page, is never shown.
        if (x != StaffXNotVisible && slot >= 1)
        {
            InvertStaffNowLine(dc, x, frame.top, frame.bottom);
            // Remembered so that a second inversion at the same x can take the line away.
            view.nowLineX = x;
        }
    }
    ::SetWindowOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    ::RestoreDC(dc, saved);
}
