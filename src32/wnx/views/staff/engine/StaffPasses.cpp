// The measure passes over one staff of one measure slot. Positions are
// compared in 96ths of a whole note, in which straight (32) and triplet (48)
// grid units are both exact.
#include "src32/wnx/views/staff/engine/StaffPasses.h"

#include <algorithm>
#include <vector>

#include "src32/wnx/views/staff/engine/StaffLayout.h"

namespace
{
// One straight unit is 96 / 32 = 3 and one triplet unit 96 / 48 = 2. A grid of 0, which marks a
// slot still in ticks, counts as straight, so lengths mean nothing here until the voice is
// quantised.
int Per96(int grid)
{
    return 96 / (grid ? grid : 32);
}

int Len96(const SlotRecord* s)
{
    return s->length * Per96(s->grid);
}

bool IsRest(const SlotRecord* s)
{
    return s && !s->notes;
}

// Quantising arithmetic of one measure.
struct Quantiser
{
    // J is one quantum in grid units, 8 >> R, and C and G are the measure's length in straight and
    // triplet units. At a ppq of 480 and resolution 2, Q is 120 ticks, half is 60 and J is 2.
    int ppq, R, Q, half, J, C, G;
    // Rounds a tick time to the nearest quantum and caps it at the end of the measure. With Q 120
    // and J 2, tick 170 gives (170 + 60) / 120 = 1 quantum, so 2 units, and tick 180 gives 4.
    int Straight(long t) const
    {
        const long v = ((t + half) / Q) * J;
        return static_cast<int>(std::min<long>(C, v));
    }
    // The same rounding on the triplet grid, where a step of J units lasts two thirds of a
    // quantum. At ppq 480 and resolution 2 a step is 80 ticks, so tick 160 gives 2 steps, or 4
    // units.
    int Triplet(long t) const
    {
        const long d = static_cast<long>(ppq) << (5 - R);
        const long v = ((48 * t + (static_cast<long>(ppq) << (4 - R))) / d) * J;
        return static_cast<int>(std::min<long>(G, v));
    }
};

// Takes the link rather than the slot, so that removing the head of a list needs no special case.
// The link then leads to the following slot, and the caller's loop can go on from it.
void UnlinkAndFree(LayoutHeap& heap, SlotRecord** link)
{
    SlotRecord* s = *link;
    *link = s->next;
    FreeSlot(heap, s);
}

// Turns a voice's tick lengths into grid lengths in one walk. The running end m is in ticks and l
// is the same boundary in straight units. A slot gets its rounded end minus the previous rounded
// end, so rounding errors do not add up: three notes of 170 ticks (ppq 480, resolution 2) end at
// 2, 6 and 8 and get lengths 2, 4 and 2.
void QuantiseVoice(StaffLayoutView& view, VoiceRecord* voice, const MeasureRecord& M)
{
    // A grid other than 0 on the first slot means the voice is already in grid units, and rounding
    // it as ticks would ruin it.
    if (!voice->slots || voice->slots->grid != 0)
        return;
    Quantiser qz;
    qz.ppq = view.ppq;
    qz.R = view.resolution;
    qz.Q = view.quantumTicks();
    qz.half = view.halfQuantumTicks();
    qz.J = 8 >> qz.R;
    qz.C = M.Units();
    qz.G = qz.C * 48 / 32;
    // A ppq too small for the resolution shifts down to 0, and Straight divides by Q.
    if (qz.Q <= 0)
        qz.Q = 1;
    const bool fill = view.fillRests;
    const int J = qz.J;

    long m = 0;
    int l = 0;
    SlotRecord* prev = nullptr;
    SlotRecord** link = &voice->slots;
    while (*link)
    {
        SlotRecord* slot = *link;
        m += slot->length;
        // Look ahead for a triplet group of three notes.
        long u = m;
        SlotRecord* v = slot->next;
        SlotRecord* skipV = nullptr;
        // With rests being filled, a short gap between the notes must not hide a triplet, so one
        // rest after each of the notes may be passed over.
        if (fill && IsRest(v))
        {
            skipV = v;
            u += v->length;
            v = v->next;
        }
        bool grouped = false;
        if (v && slot->notes && v->notes)
        {
            long h2 = u + v->length;
            SlotRecord* r = v->next;
            SlotRecord* skipR = nullptr;
            if (fill && IsRest(r))
            {
                skipR = r;
                h2 += r->length;
                r = r->next;
            }
            if (r && r->notes)
            {
                const long f = h2 + r->length;
                long g = f;
                SlotRecord* skipAfter = nullptr;
                if (fill && IsRest(r->next))
                {
                    skipAfter = r->next;
                    g += skipAfter->length;
                }
                const int D = qz.Straight(u), H = qz.Triplet(u);
                const int Mt = H - (l * 48) / 32;
                // The second note must start on an odd straight quantum but an even triplet step,
                // and the group must begin on a multiple of its own length. Three notes of 160
                // ticks at ppq 480, resolution 2: D = 2, H = 4 and Mt = 4 at l = 0, so the test
                // holds.
                if ((D & J) && !(H & J) && (Mt == 2 || Mt == 4 || Mt == 8 || Mt == 16) && l % (2 * Mt) == 0)
                {
                    const int K = qz.Triplet(h2), Ls = qz.Straight(h2);
                    const int N = qz.Triplet(g), O = qz.Triplet(f);
                    // The third note has to pass the same test one Mt later, and the last note has
                    // to reach the group's end within rounding. In the example K = 8, Ls = 6 and N
                    // = O = 12.
                    if (K - H == Mt && (Ls & J) && !(K & J) && N - K >= Mt && O - K <= Mt)
                    {
                        grouped = true;
                        // Three triplet lengths of Mt fill 2 * Mt straight units, and a straight
                        // unit is ppq / 8 ticks. With Mt = 4 at l = 0 the group ends at tick 480,
                        // one quarter note.
                        const long groupEnd = static_cast<long>(l + 2 * Mt) * view.ppq / 8;
                        // The rests the look-ahead skipped inside the group go.
                        if (skipV)
                            UnlinkAndFree(view.heap, &slot->next);
                        if (skipR)
                            UnlinkAndFree(view.heap, &v->next);
                        long nextStart = f;
                        // The rest behind the group goes too when its end rounds to the group's
                        // end. Otherwise it stays and is resized below like any other following
                        // slot.
                        if (skipAfter && N - K == Mt)
                        {
                            UnlinkAndFree(view.heap, &r->next);
                            nextStart = g;
                        }
                        for (SlotRecord* s : {slot, v, r})
                        {
                            s->grid = 48;
                            s->length = Mt;
                        }
                        // The slot after the group keeps its end.
                        if (SlotRecord* next = r->next)
                            next->length = static_cast<int>(std::max<long>(0, nextStart + next->length - groupEnd));
                        // The following slot's length was just recounted from the group's exact
                        // end, so the tick count has to resume there as well. Leaving it at the
                        // last note's played end would shift the rest of the measure.
                        m = groupEnd;
                        l += 2 * Mt;
                        prev = r;
                        link = &r->next;
                    }
                }
            }
        }
        if (grouped)
            continue;

        // This is the straight case: the slot ends at the rounded running time, whatever its own
        // tick length rounds to.
        int E = qz.Straight(m);
        slot->grid = 32;
        slot->length = E - l;
        if (slot->length <= 0)
        {
            slot->length = 0;
            // A rest that rounds to nothing is dropped. Its ticks are already in m, so later slots
            // keep their place.
            if (!slot->notes)
            {
                UnlinkAndFree(view.heap, link);
                continue;
            }
            if (prev)
            {
                // A note that rounds to nothing takes one quantum from the straight slot before it
                // if that leaves something there. Otherwise its notes join the previous slot as a
                // chord.
                if (prev->grid == 32 && prev->length > J)
                {
                    prev->length -= J;
                    slot->length = J;
                }
                else
                {
                    MergeNoteLists(slot, prev);
                    UnlinkAndFree(view.heap, link);
                    continue;
                }
            }
            else
            {
                SlotRecord* next = slot->next;
                // At the start of the voice there is nothing to borrow from. The next slot is
                // still in ticks here, hence the comparison with Q and not with J; if it has no
                // quantum to spare, both slots become one chord.
                if (next && next->length <= qz.Q)
                {
                    MergeNoteLists(slot, next);
                    UnlinkAndFree(view.heap, link);
                    continue;
                }
                if (!next)
                {
                    UnlinkAndFree(view.heap, link);
                    continue;
                }
                // The first note gets one quantum and the next slot pays for it, which keeps that
                // slot's end in place. With Q 120, notes of 50 and 400 ticks leave the next slot
                // 280, and m becomes 170, so its end is still 450.
                slot->length = J;
                next->length -= qz.Q;
                m += qz.Q;
                E = J;
            }
        }
        prev = slot;
        l = E;
        link = &slot->next;
    }
    // Dropping slots can leave the voice empty, but the later passes expect one that spans the
    // measure, so it gets a single slot of the full length.
    if (!voice->slots)
        voice->slots = NewSlot(view.heap, M.Units(), 32);
}

// Builds a run of rest pieces covering len96 in a grid that represents it.
bool RestGridFor(int start96, int len96, int preferred, int* grid)
{
    // Only picks the grid in which both the start and the length are whole units, trying the
    // preferred one first. Start 0 and length 8 need the triplet grid (4 units); start 3 and
    // length 8 fit neither.
    const int order[2] = {preferred, preferred == 32 ? 48 : 32};
    for (int g : order)
        if (start96 % Per96(g) == 0 && len96 % Per96(g) == 0)
        {
            *grid = g;
            return true;
        }
    return false;
}

// Replaces the rest t (from tStart to tEnd) by the pieces: a rest up to a,
// the target from a (grid, length), an optional triplet rest of tail96 after
// it, and a rest up to tEnd. Returns the target, or none when a piece cannot
// be written in either grid.
SlotRecord* SplitRest(LayoutHeap& heap, SlotRecord* t, int tStart, int tEnd, int a, int grid, int length, int tail96)
{
    // Every check comes before the first change, so a refusal leaves the voice as it was. For a
    // rest from 0 to 96, a triplet slot of 4 units at 24 with a tail of 16 gives a rest 0-24, the
    // target 24-32, a triplet rest 32-48 and a rest 48-96.
    const int targetEnd = a + length * Per96(grid) + tail96;
    int beforeGrid = 32, afterGrid = 32;
    if (a > tStart && !RestGridFor(tStart, a - tStart, t->grid, &beforeGrid))
        return nullptr;
    if (tEnd > targetEnd && !RestGridFor(targetEnd, tEnd - targetEnd, t->grid, &afterGrid))
        return nullptr;
    if (targetEnd > tEnd || (tail96 % 2))
        return nullptr;
    // The pieces are chained from the back. The record t stays first in the chain, as the leading
    // rest or as the target itself, so the link that leads to it needs no change.
    SlotRecord* target = t;
    SlotRecord* after = t->next;
    if (tEnd > targetEnd)
    {
        SlotRecord* s = NewSlot(heap, (tEnd - targetEnd) / Per96(afterGrid), afterGrid);
        s->next = after;
        after = s;
    }
    if (tail96)
    {
        SlotRecord* s = NewSlot(heap, tail96 / 2, 48);
        s->next = after;
        after = s;
    }
    if (a > tStart)
    {
        target = NewSlot(heap, 0, grid);
        t->grid = beforeGrid;
        t->length = (a - tStart) / Per96(beforeGrid);
        t->next = target;
    }
    target->grid = grid;
    target->length = length;
    target->next = after;
    return target;
}

// Offers the notes of slot (at pos96, group96 of its triplet group left from
// its start) to a voice; true when the voice took them.
bool FitSlotInVoice(StaffLayoutView& view, VoiceRecord* voice, int pos96, SlotRecord* slot, int group96)
{
    // A voice holding one lone rest belongs to no channel yet. It accepts notes of whichever
    // channel comes first and takes that channel below.
    const bool fresh = voice->slots && !voice->slots->next && !voice->slots->notes;
    if (view.settings.chanSeparateVoices && !fresh && slot->notes && voice->channel != slot->notes->channel)
        return false;
    int start = 0;
    SlotRecord* t = voice->slots;
    while (t && start + Len96(t) <= pos96)
    {
        start += Len96(t);
        t = t->next;
    }
    if (!t)
        return false;
    const int tEnd = start + Len96(t);
    const int len96 = Len96(slot);
    SlotRecord* target = nullptr;
    // A straight length is not put into a triplet slot, even where the two happen to line up.
    if (slot->grid == 32 && t->grid == 48)
        return false;
    if (slot->grid == 48 && t->grid == 32)
    {
        // A triplet into a straight stretch takes its whole group's room.
        if (t->notes || tEnd < pos96 + group96)
            return false;
        target = SplitRest(view.heap, t, start, tEnd, pos96, 48, slot->length, group96 - len96);
    }
    else
    {
        // The slot must lie wholly inside t. An exact match may already hold notes and then
        // becomes a chord, while a longer t can be cut only if it is a rest.
        if (tEnd < pos96 + len96)
            return false;
        if (start == pos96 && tEnd == pos96 + len96)
            target = t;
        else if (t->notes)
            return false;
        else
            target = SplitRest(view.heap, t, start, tEnd, pos96, slot->grid, slot->length, 0);
    }
    if (!target)
        return false;
    if (fresh && slot->notes)
        voice->channel = slot->notes->channel;
    // The notes are moved, not copied, so the offered slot is left without notes once a voice has
    // taken them.
    MergeNoteLists(slot, target);
    return true;
}

VoiceRecord* NewUnitVoice(StaffLayoutView& view, const MeasureRecord& M)
{
    return NewVoice(view, M, false);
}

// The straight pieces of a voice: slots, with a triplet group as one piece.
struct Piece
{
    SlotRecord* first = nullptr;
    SlotRecord* last = nullptr;
    int start = 0; // 96ths
    int end = 0;
    bool group = false;
};

// Gathers triplet slots from s until they add up to three times the first one's length or the
// triplet run ends. Lengths 4, 4, 4 make one piece of 12 units, 24 in 96ths, so the ordering and
// alignment code cannot cut inside a group.
Piece PieceAt(SlotRecord* s, int start)
{
    Piece p;
    p.first = p.last = s;
    p.start = start;
    p.end = start + (s ? Len96(s) : 0);
    if (s && s->grid == 48)
    {
        p.group = true;
        const int n = s->length;
        int sum = s->length;
        while (sum < 3 * n && p.last->next && p.last->next->grid == 48)
        {
            p.last = p.last->next;
            sum += p.last->length;
        }
        p.end = start + sum * 2;
    }
    return p;
}

std::vector<VoiceRecord*> VoicesOf(const MeasureRecord& m, int staff)
{
    std::vector<VoiceRecord*> out;
    for (VoiceRecord* v = m.voices[staff]; v; v = v->next)
        out.push_back(v);
    return out;
}

// Reads only the first note, which relies on the note list being in step order. A rest yields 255,
// above the range of staff steps.
int LowestStep(const SlotRecord* s)
{
    return s && s->notes ? s->notes->step : 255;
}

bool HasContent(const VoiceRecord* v)
{
    return v->slots && (v->slots->next || v->slots->notes);
}

// Swaps what the records hold and not the records, so the staff's list and the pointers gathered
// from it stay valid.
void ExchangeVoices(VoiceRecord* a, VoiceRecord* b)
{
    std::swap(a->slots, b->slots);
    std::swap(a->channel, b->channel);
}

// Whether the lengths from s add up to exactly n96 at some piece end.
bool HasBoundaryAt(SlotRecord* s, int n96)
{
    // Walks by pieces, so a boundary inside a triplet group does not count.
    int sum = 0;
    while (s && sum < n96)
    {
        Piece p = PieceAt(s, sum);
        sum = p.end;
        if (sum == n96)
            return true;
        s = p.last->next;
    }
    return false;
}

// Follows merged rests to the slot that is finally drawn. The guard ends the walk even if the
// links form a ring.
SlotRecord* PartnerEnd(SlotRecord* s)
{
    int guard = 0;
    while (s->partner && guard++ < 64)
        s = s->partner;
    return s;
}

struct Cursor
{
    Piece piece;
};

// Tells whether the rest x may be left out in favour of y. Either y is a straight rest of the same
// length, or the rest is at least 8 units (a quarter) long and a piece of the other voice ends
// exactly where it does.
bool Mergeable(const Piece& x, const Piece& y)
{
    const SlotRecord* a = PartnerEnd(x.first);
    if (x.group || a->notes || a->grid != 32)
        return false;
    const int len = Len96(a);
    const SlotRecord* b = y.first;
    if (!y.group && !b->notes && b->grid == 32 && Len96(b) == len)
        return true;
    return a->length >= 8 && HasBoundaryAt(y.first, len);
}

// Tries to merge the rest of voice i into voice i + 1, then the other way round. One partner link
// is set at most.
void LinkCoincident(std::vector<Cursor>& cur, size_t i, int t)
{
    size_t xi = i, yi = i + 1;
    if (!Mergeable(cur[xi].piece, cur[yi].piece))
    {
        std::swap(xi, yi);
        if (!Mergeable(cur[xi].piece, cur[yi].piece))
            return;
    }
    SlotRecord* x = PartnerEnd(cur[xi].piece.first);
    // Voice y's slot may already be the end of x's chain, and linking it again would make it its
    // own partner.
    if (x == cur[yi].piece.first)
        return;
    x->partner = cur[yi].piece.first;
    const int len = Len96(x);
    for (size_t v = 0; v < cur.size(); ++v)
    {
        if (v == xi || cur[v].piece.start != t)
            continue;
        int pos = t;
        for (SlotRecord* s = cur[v].piece.first; s && pos < t + len; s = s->next)
        {
            if (!s->partner)
            {
                // The index is the voice's position once the merged voice is taken out. With three
                // voices and voice 0 merged away, slots of voices 1 and 2 get 0 and 1; if voice 1
                // then merges too, voice 2 drops to 0 and its count is 2.
                if (s->shareCount == 0)
                    s->shareIndex = static_cast<int>(v) - (xi < v ? 1 : 0);
                else if (xi < v)
                    s->shareIndex -= 1;
                s->shareCount += 1;
            }
            pos += Len96(s);
        }
    }
}
} // namespace

void QuantiseVoices(StaffLayoutView& view, int staff, int slot)
{
    const MeasureRecord& M = view.page.measures[slot];
    for (VoiceRecord* v = M.voices[staff]; v; v = v->next)
        QuantiseVoice(view, v, M);
}

// Rebuilds the staff's voices from one empty voice, offering each note slot to the new voices in
// order and adding a voice when none takes it. Slots with equal start and length become chords.
// Rests are not carried over: they are whatever the placed notes leave free.
void NormaliseVoices(StaffLayoutView& view, int staff, int slot)
{
    MeasureRecord& M = view.page.measures[slot];
    VoiceRecord* old = M.voices[staff];
    if (!old || !old->next)
        return;
    VoiceRecord* fresh = NewUnitVoice(view, M);
    M.voices[staff] = fresh;
    while (old)
    {
        VoiceRecord* nextOld = old->next;
        int pos96 = 0;
        // What is left of the current triplet group, counted from this slot in 96ths. For lengths
        // 4, 4, 4 it runs 24, 16, 8, so that a slot placed in a straight rest reserves the room of
        // the slots still to come.
        int groupLeft = 0;
        VoiceRecord* lastVoice = nullptr;
        for (SlotRecord* s = old->slots; s; s = s->next)
        {
            const int len96 = Len96(s);
            if (s->grid == 48)
            {
                if (groupLeft <= 0)
                {
                    int sum = s->length;
                    for (SlotRecord* r = s->next; r && r->grid == 48 && sum < 3 * s->length; r = r->next)
                        sum += r->length;
                    groupLeft = std::min(sum, 3 * s->length) * 2;
                }
            }
            else
                groupLeft = 0;
            if (s->notes)
            {
                const int group96 = std::max(groupLeft, len96);
                // A piece tied from the one before stays in that piece's voice
                // where it fits, so that a tie does not jump between voices.
                const bool tiedOn = lastVoice && (s->notes->noteFlags & NoteTiedFromPrevious);
                // This comes before the ordinary search because that search starts at the first
                // voice and could put the tied piece elsewhere.
                bool placed = tiedOn && FitSlotInVoice(view, lastVoice, pos96, s, group96);
                VoiceRecord** link = &M.voices[staff];
                for (; *link && !placed; link = &(*link)->next)
                    if (FitSlotInVoice(view, *link, pos96, s, group96))
                    {
                        placed = true;
                        lastVoice = *link;
                    }
                if (!placed)
                {
                    *link = NewUnitVoice(view, M);
                    // A fresh voice takes every slot whose pieces its grids can
                    // write; what it cannot is left to go with the old voice.
                    lastVoice = FitSlotInVoice(view, *link, pos96, s, group96) ? *link : nullptr;
                }
            }
            else
                lastVoice = nullptr;
            if (s->grid == 48)
                groupLeft -= len96;
            pos96 += len96;
        }
        // The old voice can go now: the notes that found a place have been moved out of its slots.
        FreeVoice(view.heap, old);
        old = nextOld;
    }
    // Voices that were offered nothing are dropped, but one always stays.
    VoiceRecord** link = &M.voices[staff]->next;
    while (*link)
    {
        VoiceRecord* v = *link;
        if (!HasContent(v))
        {
            *link = v->next;
            FreeVoice(view.heap, v);
        }
        else
            link = &v->next;
    }
}

// Lengthens a straight note over the straight rest behind it, but no further than the end of the
// beat. Triplet slots are left alone.
void FillRests(StaffLayoutView& view, int staff, int slot)
{
    const MeasureRecord& M = view.page.measures[slot];
    const int upb = M.unitsPerBeat;
    for (VoiceRecord* v = M.voices[staff]; v; v = v->next)
    {
        int pos96 = 0;
        for (SlotRecord* s = v->slots; s; s = s->next)
        {
            pos96 += Len96(s);
            SlotRecord* rest = s->next;
            if (s->grid != 32 || !s->notes || !rest || rest->notes || rest->grid != 32)
                continue;
            const int d = pos96 / 3;
            // Units from the note's end to the next beat, and 0 when it ends on one. With 8 units
            // a beat, an end at 2 gives 7 - (9 % 8) = 6 and an end at 8 gives 7 - (15 % 8) = 0.
            const int room = upb - 1 - ((d + upb - 1) % upb);
            if (room <= 0)
                continue;
            if (rest->length <= room)
            {
                s->length += rest->length;
                pos96 += Len96(rest);
                s->next = rest->next;
                FreeSlot(view.heap, rest);
            }
            else
            {
                rest->length -= room;
                s->length += room;
                pos96 += room * 3;
            }
        }
    }
}

// Returns how much of a length at pos can be written as one plain or dotted value without hiding
// the beat; the caller splits there and asks again for the remainder. In 4/4 with 8 units a beat,
// a note of 12 at 0 stays whole, while at 8 it yields 8, because a dotted value would hide the
// middle of the measure.
int NotatableLength(int pos, int len, int beats, bool compound, int unit, bool isNote)
{
    if (len <= 0 || unit <= 0)
        return len <= 0 ? 0 : len;
    const int cap = std::min(unit, 8);
    if (compound && beats >= 6)
    {
        const int g3 = 3 * unit;
        const int r = pos % g3;
        // Inside a dotted beat, or below two of them, the length is clipped to that beat and
        // treated by the simple rules below. From a beat on, whole dotted beats are doubled while
        // the position allows: in 6/8 with 4 units a beat, 24 at 0 stays 24.
        if (r != 0 || len < 2 * g3)
        {
            pos = r;
            len = std::min(len, g3 - r);
        }
        else
        {
            const int limit = (beats == 9 && !isNote) ? g3 : 48;
            // The one unit above the limit lets the doubling loop tell a length beyond the limit
            // from one that equals it.
            len = std::min(len, limit + 1);
            int size = g3;
            int bits = pos / g3;
            for (;;)
            {
                if (len < 2 * size)
                    return size;
                if (bits & 1)
                    return (isNote && !(bits & 2) && len == 2 * size) ? 2 * size : size;
                bits >>= 1;
                size *= 2;
            }
        }
    }
    const int limit = (beats == 3 && !isNote) ? unit + unit / 2 : 48;
    const int half = (beats % 4 == 0 && !compound) ? unit * beats / 2 : 255;
    len = std::min(len, limit + 1);
    int size = 1;
    int bits = pos;
    // Doubles the value while it fits and the position is a multiple of it; bits is pos divided by
    // size. An odd bit means a longer value would be off its natural place, so only the syncopated
    // forms below may exceed size.
    while (len >= 2 * size)
    {
        if (bits & 1)
        {
            if (unit > 2 * size)
            {
                // Within a beat a value may be doubled or dotted unless its first half ends on the
                // beat. With unit 8, a length of 4 at 2 stays whole, but at 6 it is cut to 2.
                if ((pos + size) % cap != 0)
                {
                    if (len == 2 * size)
                        return 2 * size;
                    const int d = 3 * size;
                    if (len == d || (len > d && !(bits & 2)))
                        return d;
                }
                return size;
            }
            // Notes, unlike rests, may be syncopated across a beat from the first half of a larger
            // unit. In 4/4 a note of 8 at 4 stays whole, while at 12 it is cut to 4 at the middle
            // of the measure.
            if (isNote && !(bits & 2))
            {
                if (len == 2 * size)
                    return 2 * size;
                const int d = 3 * size;
                if (len == d || (len > d && unit <= size))
                    return d;
            }
            return size;
        }
        bits >>= 1;
        size *= 2;
    }
    int piece = size;
    if (size == unit)
    {
        // A dotted beat is refused if its plain part ends at the middle of the measure, and a rest
        // may not be dotted at the very start.
        if (pos + size != half && (isNote || pos != 0) && len == size + size / 2)
            piece = size + size / 2;
    }
    else if (size > 1 && len >= size + size / 2)
    {
        if ((size > unit && !(bits & 1)) || (size < unit && (pos + size) % cap != 0))
            piece = size + size / 2;
    }
    return piece;
}

// Cuts the notes or the rests of a staff, depending on mode, into lengths that NotatableLength
// accepts. Pieces of a cut note are tied together.
void SplitNotatable(StaffLayoutView& view, int staff, int slot, int mode)
{
    const MeasureRecord& M = view.page.measures[slot];
    VoiceRecord* firstVoice = M.voices[staff];
    if (!firstVoice || !firstVoice->slots || (!firstVoice->slots->next && !firstVoice->slots->notes))
        return;
    int beats = M.beats, unit = M.unitsPerBeat;
    bool compound = (M.measureFlags & MeasureCompound) != 0;
    int nextBoundary = 255;
    for (VoiceRecord* v = firstVoice; v; v = v->next)
    {
        int grid = 32;
        int pos96 = 0;
        for (SlotRecord* s = v->slots; s; s = s->next)
        {
            if (s->grid == 32 && grid == 48)
            {
                beats = M.beats;
                unit = M.unitsPerBeat;
                compound = (M.measureFlags & MeasureCompound) != 0;
                grid = 32;
            }
            else if (s->grid == 48 && grid != 48)
            {
                grid = 48;
                // A triplet stretch is judged as three units of its own, in triplet units. For
                // slots of 4 with 8 units a beat, unit is 4 and the next boundary is 12 units on,
                // one quarter; past it the unit is worked out afresh.
                unit = std::max(s->length, M.unitsPerBeat / 2);
                beats = 3;
                compound = true;
                const int pos = pos96 / 2;
                nextBoundary = (pos / (unit * 3) + 1) * unit * 3;
            }
            else if (grid == 48 && pos96 / 2 >= nextBoundary)
            {
                unit = std::max(s->length, unit / 2);
                const int pos = pos96 / 2;
                nextBoundary = (pos / (unit * 3) + 1) * unit * 3;
            }
            const bool isNote = s->notes != nullptr;
            if (isNote == (mode == SplitNotes))
            {
                for (;;)
                {
                    const int pos = pos96 / Per96(s->grid);
                    const int piece = NotatableLength(pos, s->length, beats, compound, unit, isNote);
                    if (piece <= 0 || piece >= s->length)
                        break;
                    // Despite its name this is the remainder of s, and it holds notes whenever s
                    // does.
                    SlotRecord* rest = NewSlot(view.heap, s->length - piece, s->grid);
                    NoteRecord** tail = &rest->notes;
                    try
                    {
                        for (NoteRecord* n = s->notes; n; n = n->next)
                        {
                            NoteRecord* copy = view.heap.New<NoteRecord>();
                            *copy = *n;
                            copy->next = nullptr;
                            copy->noteFlags |= NoteTiedFromPrevious;
                            *tail = copy;
                            tail = &copy->next;
                        }
                    }
                    catch (...)
                    {
                        // The remainder is not linked into the voice yet, so it has to be freed
                        // here if a copy fails. The slot s is still unchanged at this point.
                        FreeSlot(view.heap, rest);
                        throw;
                    }
                    // Set after the copying, so that the last piece ties onward only if the
                    // original note did.
                    for (NoteRecord* n = s->notes; n; n = n->next)
                        n->noteFlags |= NoteTiedToNext;
                    s->length = piece;
                    rest->next = s->next;
                    s->next = rest;
                    pos96 += Len96(s);
                    // The remainder is tested again at its own position, since it may need further
                    // cuts.
                    s = rest;
                }
            }
            pos96 += Len96(s);
        }
    }
}

namespace
{
std::vector<Piece> PiecesOf(const VoiceRecord* v)
{
    std::vector<Piece> out;
    int t = 0;
    for (SlotRecord* s = v->slots; s;)
    {
        out.push_back(PieceAt(s, t));
        t = out.back().end;
        s = out.back().last->next;
    }
    return out;
}

// The end is exclusive, so a boundary belongs to the piece that starts there. A time past the last
// piece gives none.
const Piece* PieceCovering(const std::vector<Piece>& pieces, int t)
{
    for (const Piece& p : pieces)
        if (p.start <= t && t < p.end)
            return &p;
    return nullptr;
}

bool IsStraightRest(const Piece& p)
{
    return !p.group && !p.first->notes && p.first->grid == 32;
}

// Splits the straight rest of a voice that covers t at t.
void SplitRestAt(LayoutHeap& heap, std::vector<Piece>& pieces, int t)
{
    // Only a straight rest is cut, and only at a whole straight unit (3 in 96ths). The vector is
    // out of date after a cut, and the caller has to build it again.
    const Piece* p = PieceCovering(pieces, t);
    if (!p || p->start == t || !IsStraightRest(*p) || (t - p->start) % 3)
        return;
    SlotRecord* rest = p->first;
    SlotRecord* after = NewSlot(heap, (p->end - t) / 3, 32);
    after->next = rest->next;
    rest->next = after;
    rest->length = (t - p->start) / 3;
}

// Neighbouring straight rests become one.
void MergeRests(LayoutHeap& heap, VoiceRecord* v)
{
    for (SlotRecord* s = v->slots; s && s->next;)
    {
        SlotRecord* n = s->next;
        if (!s->notes && !n->notes && s->grid == 32 && n->grid == 32 && !s->partner && !n->partner)
        {
            s->length += n->length;
            s->next = n->next;
            FreeSlot(heap, n);
        }
        else
            s = n;
    }
}

// Puts the lower material of two voices into the earlier one, exchanging
// what lies between their common boundaries (and the ends of notes inside
// a rest of the other) wherever the order is wrong.
void OrderPairByPitchSplit(LayoutHeap& heap, VoiceRecord* A, VoiceRecord* B);

// The splitting is a function of its own because it can return early after cutting rests; the
// merging here then still runs.
void OrderPairByPitch(LayoutHeap& heap, VoiceRecord* A, VoiceRecord* B)
{
    OrderPairByPitchSplit(heap, A, B);
    // Rests split at the exchange points join again.
    MergeRests(heap, A);
    MergeRests(heap, B);
}

void OrderPairByPitchSplit(LayoutHeap& heap, VoiceRecord* A, VoiceRecord* B)
{
    // Collects the times at which both voices can be cut: ends they share, and ends of notes that
    // fall inside a straight rest of the other, which is split there.
    std::vector<Piece> pa = PiecesOf(A), pb = PiecesOf(B);
    std::vector<int> points;
    for (const Piece& p : pa)
        for (const Piece& q : pb)
            if (p.end == q.end)
                points.push_back(p.end);
    for (int pass = 0; pass < 2; ++pass)
    {
        const std::vector<Piece>& notes = pass ? pb : pa;
        std::vector<Piece>& other = pass ? pa : pb;
        for (const Piece& p : notes)
        {
            if (!p.first->notes)
                continue;
            const Piece* o = PieceCovering(other, p.end);
            if (o && o->start < p.end && IsStraightRest(*o) && (p.end - o->start) % 3 == 0)
            {
                points.push_back(p.end);
                SplitRestAt(heap, other, p.end);
                other = PiecesOf(pass ? A : B);
            }
        }
    }
    pa = PiecesOf(A);
    pb = PiecesOf(B);
    points.push_back(0);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());

    // The middle between the voices where they first sound together.
    int mid = 255;
    for (size_t k = 0; k + 1 < points.size() && mid == 255; ++k)
    {
        const Piece* a = PieceCovering(pa, points[k]);
        const Piece* b = PieceCovering(pb, points[k]);
        // Rounds the middle up: lowest steps of 30 and 35 give 33. It decides where a note belongs
        // when the other voice rests.
        if (a && b && a->first->notes && b->first->notes)
            mid = (LowestStep(a->first) + LowestStep(b->first) + 1) / 2;
    }
    // The voices do not sound together at any of these points, so there is no pitch boundary to
    // sort by.
    if (mid == 255)
        return;
    // Slots of each stretch, in order, for both voices.
    struct Run
    {
        SlotRecord* first;
        SlotRecord* last;
    };
    // Makes one run per stretch between neighbouring points; a piece goes to the stretch it starts
    // in.
    auto runs = [&](const std::vector<Piece>& pieces) {
        std::vector<Run> out;
        size_t i = 0;
        for (size_t k = 0; k + 1 < points.size(); ++k)
        {
            Run r{nullptr, nullptr};
            while (i < pieces.size() && pieces[i].start < points[k + 1])
            {
                if (!r.first)
                    r.first = pieces[i].first;
                r.last = pieces[i].last;
                ++i;
            }
            out.push_back(r);
        }
        return out;
    };
    std::vector<Run> ra = runs(pa), rb = runs(pb);
    bool changed = false;
    for (size_t k = 0; k < ra.size() && k < rb.size(); ++k)
    {
        // The exchanges so far were made in the vectors only, so leaving here keeps the voices'
        // links as they were.
        if (!ra[k].first || !rb[k].first)
            return; // the voices do not share this stretch's bounds
        const SlotRecord* a = ra[k].first;
        const SlotRecord* b = rb[k].first;
        bool wrong = false;
        // Voice A is to hold the lower material. Two notes are compared directly; a note against a
        // rest belongs in A below the middle and in B from the middle up.
        if (a->notes && b->notes)
            wrong = LowestStep(b) < LowestStep(a);
        else if (a->notes)
            wrong = LowestStep(a) >= mid;
        else if (b->notes)
            wrong = LowestStep(b) < mid;
        if (wrong)
        {
            std::swap(ra[k], rb[k]);
            changed = true;
        }
    }
    if (!changed)
        return;
    // Joins the runs end to end in their new order. It works because both voices' runs cover the
    // same stretches of time.
    auto relink = [](VoiceRecord* v, const std::vector<Run>& r) {
        v->slots = r.empty() ? nullptr : r[0].first;
        for (size_t k = 0; k < r.size(); ++k)
            r[k].last->next = k + 1 < r.size() ? r[k + 1].first : nullptr;
    };
    relink(A, ra);
    relink(B, rb);
}
} // namespace

void OrderVoices(StaffLayoutView& view, int staff, int slot)
{
    const MeasureRecord& M = view.page.measures[slot];
    std::vector<VoiceRecord*> voices = VoicesOf(M, staff);
    if (voices.size() < 2)
        return;
    for (size_t i = 0; i < voices.size(); ++i)
        for (size_t j = i + 1; j < voices.size(); ++j)
        {
            VoiceRecord* a = voices[i];
            VoiceRecord* b = voices[j];
            // With separate channels, voices of different channels are sorted by channel number
            // and pitch does not matter. Two voices without content still go through the pitch
            // comparison.
            if (view.settings.chanSeparateVoices && (HasContent(a) || HasContent(b)) && a->channel != b->channel)
            {
                if (b->channel < a->channel)
                    ExchangeVoices(a, b);
                continue;
            }
            OrderPairByPitch(view.heap, a, b);
        }
}

// Sweeps through the measure with one cursor per voice and offers neighbouring voices to
// LinkCoincident wherever their pieces start together. Time moves on to the earliest piece end,
// and the sweep stops when a voice that ends there has no more slots.
void AlignVoices(StaffLayoutView& view, int staff, int slot)
{
    const MeasureRecord& M = view.page.measures[slot];
    std::vector<VoiceRecord*> voices = VoicesOf(M, staff);
    if (voices.size() < 2)
        return;
    std::vector<Cursor> cur(voices.size());
    for (size_t i = 0; i < voices.size(); ++i)
    {
        if (!voices[i]->slots)
            return;
        cur[i].piece = PieceAt(voices[i]->slots, 0);
    }
    int t = 0;
    for (int guard = 0; guard < 4096; ++guard)
    {
        for (size_t i = 0; i + 1 < cur.size(); ++i)
            if (cur[i].piece.start == t && cur[i + 1].piece.start == t)
                LinkCoincident(cur, i, t);
        int next = cur[0].piece.end;
        for (const Cursor& c : cur)
            next = std::min(next, c.piece.end);
        for (Cursor& c : cur)
            if (c.piece.end == next)
            {
                SlotRecord* after = c.piece.last->next;
                if (!after)
                    return;
                c.piece = PieceAt(after, next);
            }
        t = next;
    }
}

void MarkAccidentals(StaffLayoutView& view, int staff, int slot)
{
    const MeasureRecord& M = view.page.measures[slot];
    for (VoiceRecord* v = M.voices[staff]; v; v = v->next)
    {
        // Remembers the accidental last shown on a staff step, starting anew for each voice of the
        // measure.
        uint8_t last[StaffMaxSteps] = {};
        for (SlotRecord* s = v->slots; s; s = s->next)
            for (NoteRecord* n = s->notes; n; n = n->next)
            {
                // A step outside the table would index past it.
                if (n->step < 0 || n->step >= StaffMaxSteps)
                    continue;
                const uint8_t acc = n->accidental & 0x7F;
                if (!(n->accidental & AccidentalHidden))
                {
                    // A repeat of the remembered accidental is hidden. This also covers the tied
                    // pieces that splitting copied with their accidental.
                    if (last[n->step] == acc)
                        n->accidental |= AccidentalHidden;
                    else
                        last[n->step] = acc;
                }
                else if (last[n->step])
                {
                    // A note that came in hidden is shown once after a different or equal
                    // accidental was remembered on its step, and the memory is then cleared. After
                    // a drawn sharp, a hidden natural on that step appears, and the next hidden
                    // one stays hidden.
                    n->accidental = acc;
                    last[n->step] = 0;
                }
            }
    }
}

// The order matters. Quantising comes first because the other passes measure in grid units. Notes
// are refitted after filling and after splitting, as their changed lengths may share voices
// differently. Rests are split only after ordering, which cuts and joins them, and alignment
// follows because its partner links point at the final slots.
void RunMeasurePasses(StaffLayoutView& view, int staff, int slot)
{
    QuantiseVoices(view, staff, slot);
    NormaliseVoices(view, staff, slot);
    if (view.fillRests)
    {
        FillRests(view, staff, slot);
        NormaliseVoices(view, staff, slot);
    }
    SplitNotatable(view, staff, slot, SplitNotes);
    NormaliseVoices(view, staff, slot);
    OrderVoices(view, staff, slot);
    SplitNotatable(view, staff, slot, SplitRests);
    AlignVoices(view, staff, slot);
    MarkAccidentals(view, staff, slot);
}
