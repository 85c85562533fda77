// Measure widths (bar lines, signatures, room for notes, accidentals,
// seconds, lyrics and chord names) and the vertical placing of the staves.
#include "src32/wnx/views/staff/engine/StaffSizing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/views/staff/engine/ChordGridShape.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffMath.h"

namespace
{
// What a row of texts in one measure has to remember: the first text for the margin before it, the
// previous one for the gap to the next. A firstLeft of zero also means that no text has come yet.
struct TextLane
{
    int firstLeft = 0;
    int firstOffset = 0;
    int prevRight = 0;
    int prevOffset = 0;
};

// Answers null when the mark has no stream or its index is outside it, so callers must check
// before reading the event.
const CEvent* MarkEvent(const MarkRecord* mark)
{
    if (!mark->stream || mark->index < 0 || mark->index >= mark->stream->GetLength())
        return nullptr;
    long time = 0;
    return &mark->stream->GetRefAt(mark->index, &time);
}

// The first line of a lyric, without one trailing hyphen, at most 31 characters.
int LyricText(const char* text, char* out)
{
    if (!text)
        return 0;
    int n = static_cast<int>(std::strcspn(text, "\r\n"));
    // The hyphen goes before the cut to 31: "glo-" becomes "glo", and a lone "-" gives 0, which
    // the caller skips. The buffer must hold 32 characters with the closing zero.
    if (n > 0 && text[n - 1] == '-')
        --n;
    n = std::min(n, 31);
    std::memcpy(out, text, n);
    out[n] = 0;
    return n;
}

// A chord's name: without leading blanks, up to the first '[', without
// trailing blanks.
int ChordText(const char* text, char* out, int size)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    // For "Am7 [x]" the cut at the bracket leaves a trailing blank, which the loop drops, giving
    // length 3. Text that begins with a bracket gives 0.
    int n = static_cast<int>(std::strcspn(text, "["));
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        --n;
    n = std::min(n, size - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
    return n;
}
// Widens wholeWidth, the pixels given to 4 * ppq ticks, until the previous text's right part, the
// hyphen and this text's left part fit between the two offsets. With ppq 480, 20 + 4 + 16 pixels
// over 480 ticks need 40 * 1920 / 480 = 160. Texts must come in ascending offset.
void FitTextSpacing(const StaffLayoutView& view, int left, int right, int offset, TextLane& lane, int hyphen, int W,
                    MeasureRecord& m)
{
    // The first text has no left neighbour and is only remembered. The closing calls at the
    // measure's end pass left 0, so a lane without texts stays empty.
    if (lane.firstLeft == 0)
    {
        lane.firstLeft = left;
        lane.firstOffset = offset;
    }
    else if (offset != lane.prevOffset)
    {
        const long long dt = offset - lane.prevOffset;
        if (dt > 0)
        {
            const long long need = ((static_cast<long long>(lane.prevRight) + hyphen + left) * view.ppq * 4 + dt - 1) / dt;
            // A need of 4 * W or more is dropped rather than clamped, so wide texts a few ticks
            // apart can't stretch the measure without bound.
            if (need < 4LL * W)
                m.wholeWidth = std::max<int>(m.wholeWidth, static_cast<int>(need));
        }
    }
    lane.prevRight = right;
    lane.prevOffset = offset;
}

// Raises minSlotWidth when the first text would reach too far left. Its distance into the measure
// counts in its favour: with head width 10, L 21, wholeWidth 160, ppq 480 and offset 96, a = 16 -
// 8 = 8. It uses wholeWidth, so it has to run after the spacing calls.
void FitTextMargin(const StaffLayoutView& view, const TextLane& lane, int W, MeasureRecord& m)
{
    const int L = lane.firstLeft;
    if (!L || view.ppq <= 0)
        return;
    const long long a = (view.headWidth() + L + 1) / 2 -
                        (static_cast<long long>(m.wholeWidth) * lane.firstOffset + 2LL * view.ppq) / (4LL * view.ppq);
    if (a < W)
        m.minSlotWidth = std::max<int>(m.minSlotWidth, static_cast<int>(a));
}
// The ink of a slot around its x: right of it the heads, left of it the
// accidentals; a head that a second displaces may stand on either side.
struct SlotInk
{
    int right;
    int left;
};

SlotInk InkOfSlot(const StaffGlyphMetrics& g, const SlotRecord& slot)
{
    const int hw = g.headWidth();
    const int head = slot.length >= 32 ? g.wholeHead.width : slot.length >= 16 ? g.halfHead.width : hw;
    const int q = StaffMulDiv(hw, 1, 4);
    int accidentals = 0;
    bool second = false;
    for (const NoteRecord* note = slot.notes; note; note = note->next)
    {
        // Accidentals share one column here, so the widest counts, not their sum.
        if (!(note->accidental & AccidentalHidden))
            accidentals = std::max(accidentals,
                                   ((note->accidental & 0x7F) == '"' ? g.doubleFlat.width : g.sharp.width) + q);
        // Notes ascend by step, so comparing neighbours finds every second; two notes on the same
        // step count as well.
        if (note->next && note->next->step - note->step < 2)
            second = true;
    }
    // The side of the displaced head is not looked up, so its width is charged to both sides.
    const int displaced = second ? head - 1 : 0;
    return {std::max(head, hw) + displaced, displaced + accidentals};
}
} // namespace

// Finds the smallest wholeWidth at which neighbouring slots don't overlap, over all voices of the
// measure. It starts from 1, so a measure without usable slots still gives a positive width.
int TightestWholeWidth(const StaffLayoutView& view, const MeasureRecord& m)
{
    const StaffGlyphMetrics& g = view.metrics;
    int whole = 1;
    for (int st = 0; st < view.page.staffCount && st < StaffMaxStaves; ++st)
        for (const VoiceRecord* v = m.voices[st]; v; v = v->next)
            for (const SlotRecord* slot = v->slots; slot; slot = slot->next)
            {
                // The length is a divisor below.
                if (slot->length <= 0)
                    continue;
                // The slot reaches from its x to the next slot's (or the bar
                // line): its heads, the next one's accidentals and a pixel
                // for the rounding of both places must fit in it.
                const int need = InkOfSlot(g, *slot).right + (slot->next ? InkOfSlot(g, *slot->next).left : 0) + 1;
                const int grid = slot->grid ? slot->grid : 32;
                // Solves length * whole / grid >= need, rounded up: 15 pixels for a slot of 4 in
                // grid 32 need (480 + 3) / 4 = 120.
                whole = std::max(whole, (need * grid + slot->length - 1) / slot->length);
            }
    return whole;
}

int LayoutMeasureWidth(StaffLayoutView& view, int s, int F, int W, bool* roomGrew)
{
    StaffPage& page = view.page;
    if (s >= StaffMeasureSlots || s < 0)
        return 0;
    MeasureRecord& M = page.measures[s];
    // Slot 0 is just the anchor at x 0 and draws no signature; slot 1 takes its bar line, key and
    // meter comparison from it.
    if (s == 0)
    {
        M.x = 0;
        M.measureFlags &= static_cast<uint8_t>(~(MeasureMeterDrawn | MeasureKeyCountMask));
        return 1;
    }
    const StaffGlyphMetrics& g = view.metrics;
    const int hw = g.headWidth();
    const MeasureRecord& P = page.measures[s - 1];
    // The bar line stands where the previous measure's notes end: its length in 32nds times
    // wholeWidth, divided by 32 and rounded.
    const int barX = P.x + ((P.beats * P.unitsPerBeat * P.wholeWidth + 16) >> 5);
    M.x = barX;
    const bool lineFirst = view.lineStart && s == 1;
    if (lineFirst)
        M.x += g.bassClef.width + 2 * hw;

    // Key signatures.
    int largest = 0;
    for (int st = 0; st < page.staffCount; ++st)
    {
        StaffKey& k = M.keys[st];
        const int prevKey = P.keys[st].key;
        int count;
        uint8_t flags = static_cast<uint8_t>(k.keyFlags & KeyFlagNaturalsAsFlats);
        if (lineFirst)
            count = std::abs(k.key);
        else if (k.key == prevKey)
            count = 0;
        else if (k.key != 0)
            count = std::abs(k.key);
        else
        {
            // A change to key 0 shows the old signature as naturals: from -3 it counts 3 and sets
            // the flag for the flats' order.
            count = std::abs(prevKey);
            flags = prevKey < 0 ? KeyFlagNaturalsAsFlats : 0;
        }
        count = std::min(count, 7);
        k.keyFlags = static_cast<uint8_t>(flags | count);
        largest = std::max(largest, count);
    }
    // The largest count over the staves sets the room, so the notes start at the same x on every
    // staff.
    M.measureFlags = static_cast<uint8_t>((M.measureFlags & ~MeasureKeyCountMask) | (largest << MeasureKeyCountShift));
    if (largest)
        M.x += largest * g.sharp.width + hw / 2;

    // Meter.
    if ((s == 1 && F == 1) || M.beats != P.beats || M.unitsPerBeat != P.unitsPerBeat)
    {
        M.measureFlags |= MeasureMeterDrawn;
        M.x += 2 * hw;
    }
    else
        M.measureFlags &= static_cast<uint8_t>(~MeasureMeterDrawn);
    const bool signature = (M.measureFlags & (MeasureKeyCountMask | MeasureMeterDrawn)) != 0;
    if (!lineFirst)
        M.x += signature ? hw / 3 + hw / 2 : 1;

    // Room for notes.
    const int oldWhole = M.wholeWidth, oldMin = M.minSlotWidth;
    const int q = StaffMulDiv(hw, 1, 4);
    for (int e = 0; e < page.trackCount; ++e)
    {
        const StaffTrackEntry& entry = page.tracks[e];
        for (int j = 0; j < (entry.splitKey ? 2 : 1); ++j)
        {
            const int st = entry.firstStaff + j;
            if (st < 0 || st >= StaffMaxStaves)
                continue;
            for (VoiceRecord* v = M.voices[st]; v; v = v->next)
                for (SlotRecord* slot = v->slots; slot; slot = slot->next)
                {
                    // Lengths in grid 48 are halved, which asks for a little more room than their
                    // exact share of 32nds. Anything below 1 becomes 1, as n is a divisor.
                    int n = slot->grid == 48 ? slot->length / 2 : slot->length;
                    if (n <= 0)
                        n = 1;
                    const int h = slot->length == 32 ? g.wholeHead.width : hw;
                    int acc = 0, extra = 0, disp = 0;
                    for (NoteRecord* note = slot->notes; note; note = note->next)
                    {
                        const bool drawn = !(note->accidental & AccidentalHidden);
                        if (drawn)
                            acc = std::max(acc, ((note->accidental & 0x7F) == '"' ? g.doubleFlat.width : g.sharp.width) + q);
                        NoteRecord* up = note->next;
                        if (up && up->step - note->step < 2)
                        {
                            disp = h - 1;
                            if (drawn)
                                extra = h - 1;
                            // Alternates the sides in a run of seconds. Steps 10, 11 and 12 get
                            // placements 1, 2 and 1: the middle note already has 2 when it is
                            // compared with the last one.
                            if ((note->noteFlags & NotePlacementMask) == 2)
                                up->noteFlags = static_cast<uint8_t>((up->noteFlags & ~NotePlacementMask) | 1);
                            else
                            {
                                note->noteFlags = static_cast<uint8_t>((note->noteFlags & ~NotePlacementMask) | 1);
                                up->noteFlags = static_cast<uint8_t>((up->noteFlags & ~NotePlacementMask) | 2);
                            }
                        }
                    }
                    // At least a second head's width less one pixel is kept free beside the head.
                    // With h 10, no accidental and no second, that is 10 + 9 = 19, and a quarter
                    // (n = 8) then asks for a wholeWidth of 19 * 32 / 8 = 76.
                    const int width = h + std::max(h - 1, q + extra + disp + acc);
                    M.wholeWidth = std::max(M.wholeWidth, width * 32 / n);
                    M.minSlotWidth = std::max(M.minSlotWidth, width);
                }
        }
    }

    // Room for lyrics and chord names.
    bool measured = false;
    int hyphen = 0;
    for (int e = 0; e < page.trackCount; ++e)
    {
        const int st = page.tracks[e].firstStaff;
        if (st < 0 || st >= StaffMaxStaves || !M.marks[st])
            continue;
        // The hyphen is measured at most once per call, and only when some staff has marks.
        // Without a host it stays 0 and texts count as having no width.
        if (!measured && view.host)
        {
            hyphen = view.host->LyricTextWidth("-", 1);
            measured = true;
        }
        const int lengthTicks = M.beats * M.unitsPerBeat * view.ppq / 8;
        TextLane lyrics, chords;
        for (MarkRecord* mark = M.marks[st]; mark; mark = mark->next)
        {
            const CEvent* ev = MarkEvent(mark);
            if (!ev)
                continue;
            char text[256];
            if (ev->GetType() == CEvent::Lyric)
            {
                const int n = LyricText(ev->GetText(), text);
                if (!n)
                    continue;
                const int w = view.host ? view.host->LyricTextWidth(text, n) : 0;
                const int half = (w + 1) / 2;
                FitTextSpacing(view, half, half, mark->offset, lyrics, hyphen, W, M);
            }
            else if (ev->GetType() == CEvent::Chord)
            {
                const int n = ChordText(ev->GetText(), text, sizeof text);
                int left = 0, right = 0;
                // A chord with a grid needs room even when its name is empty; the fret number
                // widens only the right side.
                if (view.settings.showChordGrids && ev->GetGridStringCount() > 0)
                {
                    left = StaffMulDiv(hw, 7, 4);
                    right = ChordGridShowsFretNumber(*ev) ? StaffMulDiv(hw, 17, 4) : left;
                }
                else if (!n)
                    continue;
                const int w = n && view.host ? view.host->LyricTextWidth(text, n) : 0;
                left = std::max(left, (w + 1) / 2);
                right = std::max(right, (w + 1) / 2);
                FitTextSpacing(view, left, right, mark->offset, chords, hyphen, W, M);
            }
        }
        // The measure's end acts as a last text without width, so the final lyric or chord name is
        // kept clear of the bar line.
        FitTextSpacing(view, 0, 0, lengthTicks, lyrics, hyphen, W, M);
        FitTextSpacing(view, 0, 0, lengthTicks, chords, hyphen, W, M);
        FitTextMargin(view, lyrics, W, M);
        FitTextMargin(view, chords, W, M);
    }

    // Compared after notes and texts have both had their say, so one flag covers either cause.
    if ((M.wholeWidth != oldWhole || M.minSlotWidth != oldMin) && roomGrew)
        *roomGrew = true;
    // The margin is added last because the loops above may still raise minSlotWidth.
    M.x += signature ? M.minSlotWidth : M.minSlotWidth - hw;

    // Slot 1 fixes the left edge of the window. pos is firstTime's place in its measure in 32nds,
    // rounded to the resolution. At 0 the window opens at the bar line or just before it; further
    // in, it opens left of the note position by a double flat's width and a pixel.
    if (s == 1 && view.song)
    {
        int measure = 1, beat = 1, tick = 0;
        view.song->GetMeterMap()->Tick2Mbt(view.firstTime, &measure, &beat, &tick);
        const int R = view.resolution;
        const int Q = std::max(1, view.ppq >> R);
        const int pos = M.unitsPerBeat * (beat - 1) + ((((view.ppq >> (R + 1)) + tick) / Q) << (3 - R));
        if (pos == 0)
            view.originX = view.lineStart ? barX : barX - hw / 6;
        else
            view.originX = M.x + ((M.wholeWidth * pos + 16) >> 5) - (g.doubleFlat.width + 1);
    }
    // Judged by the bar line, not the end of the measure: a measure that begins within W of
    // originX counts even if it runs past it. Slot 1 must have set originX before later slots are
    // tested.
    return barX - view.originX <= W ? 1 : 0;
}

// Gathers the kinds of marks on a staff over all slots up to lastSlot as bits, so that the
// vertical layout can reserve room once for the whole page.
unsigned ScanStaffMarks(const StaffLayoutView& view, int staff)
{
    const StaffPage& page = view.page;
    unsigned kinds = 0;
    const StaffRecord& st = page.staves[staff];
    // A lyric or expression dashes held in the staff record count even when no mark of that kind
    // lies on the page.
    if (st.lyricIndex != -1 && st.lyricStream)
        kinds |= StaffHasLyrics;
    if (st.exprDashes)
        kinds |= StaffHasExpressions;
    const int last = std::min(page.lastSlot, static_cast<int>(StaffMeasureSlots) - 1);
    for (int s = 0; s <= last; ++s)
        for (const MarkRecord* mark = page.measures[s].marks[staff]; mark; mark = mark->next)
        {
            const CEvent* ev = MarkEvent(mark);
            if (!ev)
                continue;
            switch (ev->GetType())
            {
            case CEvent::Lyric:
                kinds |= StaffHasLyrics;
                break;
            case CEvent::Expression:
            case CEvent::Hairpin:
                kinds |= StaffHasExpressions;
                break;
            case CEvent::Chord:
                kinds |= StaffHasChords;
                // A grid sets its bit on top of the chord bit, so callers must test StaffHasGrids
                // first.
                if (ev->GetGridStringCount() > 0 && view.settings.showChordGrids)
                    kinds |= StaffHasGrids;
                break;
            case CEvent::Control:
                kinds |= StaffHasPedal;
                break;
            default:
                break;
            }
        }
    return kinds;
}

// Scrolling moves by whole staves: originY is the distance from the first staff's top line to that
// of topStaff, 0 for the first. An out-of-range topStaff is clamped for this use but not written
// back.
void UpdateVerticalOrigin(StaffLayoutView& view)
{
    const StaffPage& page = view.page;
    if (page.staffCount <= 0)
    {
        view.originY = 0;
        return;
    }
    const int top = std::min(std::max(view.topStaff, 0), page.staffCount - 1);
    view.originY = page.staves[top].topLineY - page.staves[0].topLineY;
}

// Stacks the staves from top to bottom. A null roomGrew resets the spaces to their basic size;
// otherwise the marks are scanned and the spaces may only grow, so the reset has to come before
// the growing calls.
void LayoutStaffVerticals(StaffLayoutView& view, bool* roomGrew)
{
    StaffPage& page = view.page;
    const int sp = view.staffSpace();
    int i = 0;
    for (int e = 0; e < page.trackCount; ++e)
    {
        const StaffTrackEntry& entry = page.tracks[e];
        const int n = entry.splitKey ? 2 : 1;
        for (int j = 0; j < n && i < StaffMaxStaves; ++j, ++i)
        {
            StaffRecord& st = page.staves[i];
            // The two staves of a split track sit closer together, with 3.5 spaces on each facing
            // side instead of 4.
            int above = j == 1 ? StaffMulDiv(sp, 7, 2) : 4 * sp;
            int below = (j == 0 && entry.splitKey) ? StaffMulDiv(sp, 7, 2) : 4 * sp;
            if (roomGrew)
            {
                const unsigned kinds = ScanStaffMarks(view, i);
                // Grids already include the room for chord names, so the two don't add up. Below
                // the staff, lyrics and pedal share one row while expressions get another.
                if (kinds & StaffHasGrids)
                    above += 5 * sp;
                else if (kinds & StaffHasChords)
                    above += 2 * sp;
                if (kinds & (StaffHasLyrics | StaffHasPedal))
                    below += 2 * sp;
                if (kinds & StaffHasExpressions)
                    below += 2 * sp;
                if (above > st.spaceAbove)
                {
                    st.spaceAbove = above;
                    *roomGrew = true;
                }
                if (below > st.spaceBelow)
                {
                    st.spaceBelow = below;
                    *roomGrew = true;
                }
            }
            else
            {
                st.spaceAbove = above;
                st.spaceBelow = below;
            }
            if (i == 0)
                st.topLineY = st.spaceAbove + 2 * sp;
            else
            {
                // Each top line builds on the staff above, whose height is 0 for a one-line
                // percussion staff. With sp 8 and two plain staves, the first stands at 32 + 16 =
                // 48 and the second at 32 + 48 + 32 + 32 = 144.
                const StaffRecord& prev = page.staves[i - 1];
                const int height = prev.clef == ClefPercussionOneLine ? 0 : 4 * sp;
                st.topLineY = st.spaceAbove + prev.topLineY + height + prev.spaceBelow;
            }
        }
    }
    // The top lines may have moved, so the scroll origin taken from them is computed again.
    UpdateVerticalOrigin(view);
}
