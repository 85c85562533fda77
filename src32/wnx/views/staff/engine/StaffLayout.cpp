// LayoutStaffPage: measure records, the event scan of the shown tracks, and
// the placing of notes into voices of tick-long slots. The passes and the
// sizing run from here per measure.
#include "src32/wnx/views/staff/engine/StaffLayout.h"

#include <algorithm>
#include <cstring>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/engine/StaffMath.h"
#include "src32/wnx/views/staff/engine/StaffPasses.h"
#include "src32/wnx/views/staff/engine/StaffPercussion.h"
#include "src32/wnx/views/staff/engine/StaffSizing.h"

namespace
{
// Null when there is no song or the number isn't in its track table; each caller has to check for
// it.
CTrack* FindTrack(CSeq* song, int number)
{
    CTrack* track = nullptr;
    if (song && song->GetTracks()->Lookup(number, &track))
        return track;
    return nullptr;
}

long MeasureStartTick(const CSeq* song, int measure)
{
    // Measure 0 yields the same tick as measure 1, so slot 0 of a page that opens at measure 1
    // still gets a valid time.
    return song->GetMeterMap()->Mbt2Tick(measure < 1 ? 1 : measure, 1, 0);
}

CMeterKey MeterAt(const CSeq* song, long tick)
{
    const CMeterMap* map = song->GetMeterMap();
    const int index = map->IndexForTime(tick);
    // A time with no meter entry at or before it falls back on the first entry.
    return map->GetAt(index < 0 ? 0 : index);
}

// The first line of a text (up to a line feed) is not empty.
bool FirstLineNotEmpty(const char* text)
{
    return text && *text && *text != '\n' && *text != '\r';
}

bool FirstLineEndsInHyphen(const char* text)
{
    if (!text)
        return false;
    // The scan ends at the first CR or LF, so "la-" followed by a second line still counts as
    // hyphenated. The n > 0 test keeps text[n - 1] off an empty first line.
    size_t n = std::strcspn(text, "\r\n");
    return n > 0 && text[n - 1] == '-';
}

bool IsFreshVoice(const VoiceRecord* voice)
{
    // One slot without notes spanning the measure. Such a voice has no channel of its own yet; its
    // first note sets it.
    return voice->slots && !voice->slots->next && !voice->slots->notes;
}

// Moves the boundary between prev and slot from slotStart to start.
void MoveSlotStart(SlotRecord* prev, SlotRecord* slot, int slotStart, int start)
{
    if (!prev || start == slotStart)
        return;
    const int delta = start - slotStart;
    // A shift that would leave either slot with no length is dropped. Otherwise the sum stays the
    // same: lengths 480 and 480 with the boundary moved from 480 to 470 become 470 and 490, so
    // later slots keep their times.
    if (prev->length + delta <= 0 || slot->length - delta <= 0)
        return;
    prev->length += delta;
    slot->length -= delta;
}

// The last lyric or expression before the page start, remembered per staff.
struct Carry
{
    // Pointers into the StaffRecord and the ScanContext, which let lyrics and expressions share
    // one update path.
    CStream** stream;
    int* index;
    int* hyphen;
    long* time;
};

// Built anew for each layout attempt. The remembered times start at zero and count only once the
// staff's stream index is no longer -1.
struct ScanContext
{
    long start0;   // start of slot 0
    long measureStart;
    long measureEnd;
    int slot;
    int firstMeasure;
    // Time of the lyric and expression remembered per staff in this layout.
    long lyricTime[StaffMaxStaves];
    long exprTime[StaffMaxStaves];
};

// Puts the events that start in one measure on the page. It is called measure by measure, so a
// note begun before the page is found only if its own measure is among those scanned beforehand.
void ScanTrack(StaffLayoutView& view, const StaffTrackEntry& entry, ScanContext& ctx)
{
    CTrack* track = FindTrack(view.song, entry.track);
    if (!track)
        return;
    const int first = entry.firstStaff;
    // Without a split key both names mean the same staff, so the code below needs no special case.
    const int second = entry.splitKey ? first + 1 : first;
    const int q = view.quantumTicks();

    auto scanStream = [&](CStream* stream) {
        if (!stream)
            return;
        const int count = stream->GetLength();
        for (int i = stream->IndexForTimeGE(ctx.measureStart); i < count; ++i)
        {
            long time = 0;
            const CEvent& ev = stream->GetRefAt(i, &time);
            if (time >= ctx.measureEnd)
                break;
            const int kind = ev.GetType();
            switch (kind)
            {
            case CEvent::Lyric:
            case CEvent::Expression:
                // Text before slot 0 is not placed; the staff just remembers the latest one with a
                // non-empty first line.
                if (time < ctx.start0)
                {
                    const char* text = ev.GetText();
                    if (!FirstLineNotEmpty(text))
                        break;
                    StaffRecord& st = view.page.staves[first];
                    const bool lyric = kind == CEvent::Lyric;
                    Carry carry = lyric ? Carry{&st.lyricStream, &st.lyricIndex, &st.lyricHyphen, &ctx.lyricTime[first]}
                                        : Carry{&st.exprStream, &st.exprIndex, &st.exprDashes, &ctx.exprTime[first]};
                    // A track may have several streams, scanned one after another, so an earlier
                    // time can turn up later and must not replace a later one. At equal times the
                    // last one scanned wins.
                    if (*carry.index >= 0 && time < *carry.time)
                        break;
                    *carry.stream = stream;
                    *carry.index = i;
                    *carry.hyphen = FirstLineEndsInHyphen(text);
                    *carry.time = time;
                    break;
                }
                AddEventToPage(view, ev, time, 0, entry.track, stream, i, first, ctx.slot, ctx.measureStart);
                break;
            case CEvent::Chord:
                if (time >= ctx.start0)
                    AddEventToPage(view, ev, time, 0, entry.track, stream, i, first, ctx.slot, ctx.measureStart);
                break;
            case CEvent::Hairpin:
            case CEvent::Note:
            {
                long dur = ev.GetDur();
                // In the stream being recorded, a duration of 0xFFFF is not used as a length; the
                // note is shown one quantum long.
                if (kind == CEvent::Note && stream == view.recordStream && dur == 0xFFFF)
                    dur = q;
                if (time + dur < ctx.start0)
                    break;
                long at = time;
                if (at < ctx.start0)
                {
                    // The part before slot 0 is cut off. With start0 at 1920, a note at 1440
                    // lasting 960 becomes one at 1920 lasting 480.
                    dur -= ctx.start0 - at;
                    at = ctx.start0;
                }
                // A key equal to the split key stays on the first staff; hairpins do so at any
                // split.
                const int staff = (kind == CEvent::Note && entry.splitKey && ev.GetKey() < entry.splitKey) ? second : first;
                // An event carried in from an earlier measure now starts at start0, so its offset
                // has to be counted from there and not from its own measure.
                AddEventToPage(view, ev, at, dur, entry.track, stream, i, staff, ctx.slot,
                               std::max(ctx.measureStart, ctx.start0));
                break;
            }
            case CEvent::Control:
                // Controller 64 is the sustain pedal. Its marks go to the second staff of a split
                // pair.
                if (view.settings.showPedalEvents && ev.GetCtrlNum() == 64 && time >= ctx.start0)
                    AddEventToPage(view, ev, time, 0, entry.track, stream, i, second, ctx.slot, ctx.measureStart);
                break;
            default:
                break;
            }
        }
    };

    const CStreamPtrArray* streams = track->GetStreams();
    // The record stream is matched by its parent track and scanned after the loop, whether or not
    // the track's own list holds it.
    const bool recordHere = view.recording && view.recordStream && view.recordStream->GetParentTrack() == track;
    for (int i = 0; i < streams->GetCount(); ++i)
        if (!recordHere || streams->GetAt(i) != view.recordStream) // the take comes last, once
            scanStream(streams->GetAt(i));
    if (recordHere)
        scanStream(view.recordStream);
}

bool TrackMatches(const StaffTrackEntry& entry, int filter)
{
    return filter == -1 || entry.track == filter;
}
} // namespace

// The bottom is a power of two: 4/4 has bottom 2, so a beat is 32 >> 2 = 8 units and the measure
// 32. 16/4 gives 128 and is refused. A bottom outside 0 to 5 is refused first, which also keeps
// the shift in range.
bool IsMeterTooLong(const CMeterKey& key)
{
    const int bottom = key.GetBottom();
    if (bottom < 0 || bottom > 5)
        return true;
    return key.GetTop() * (32 >> bottom) >= 128;
}

// Returns 1 at the first meter that is too long, so the user sees one message however many there
// are. The host may be null, and the check is then silent.
int CheckStaffMeters(const CSeq* song, IStaffLayoutHost* host)
{
    const CMeterMap* map = song ? song->GetMeterMap() : nullptr;
    if (!map)
        return 0;
    for (int i = 0; i < map->GetLength(); ++i)
        if (IsMeterTooLong(map->GetAt(i)))
        {
            if (host)
                host->ShowErrorId(StaffMeterTooLongStringId);
            return 1;
        }
    return 0;
}

// Slot i stands for measure m0 + i. A filter of -1 prepares every staff and measure; a track
// number clears just that track's staves, and this branch leaves beats, keys and widths as the
// last whole layout set them.
void InitMeasureRecords(StaffLayoutView& view, int filter, int m0)
{
    StaffPage& page = view.page;
    if (filter == -1)
    {
        for (int st = 0; st < page.staffCount; ++st)
        {
            StaffRecord& s = page.staves[st];
            s.lyricStream = s.exprStream = nullptr;
            s.lyricIndex = s.exprIndex = -1;
            s.lyricHyphen = s.exprDashes = 0;
        }
        const int hw = view.headWidth();
        for (int i = 0; i < StaffMeasureSlots; ++i)
        {
            MeasureRecord& m = page.measures[i];
            // With m0 at 0, slot 0 stands for no measure and borrows the meter of measure 1.
            const int measure = std::max(1, m0 + i);
            const CMeterKey key = MeterAt(view.song, MeasureStartTick(view.song, measure));
            const int top = key.GetTop();
            m.beats = (top < 0 || top > 127) ? 0 : top;
            // Any top number divisible by 3 sets the flag, 3 as well as 6, 9 and 12.
            m.measureFlags = (m.beats && m.beats % 3 == 0) ? MeasureCompound : 0;
            const int bottom = std::min(5, std::max(0, static_cast<int>(key.GetBottom())));
            m.unitsPerBeat = 32 >> bottom;
            for (int e = 0; e < page.trackCount; ++e)
            {
                const StaffTrackEntry& entry = page.tracks[e];
                const CTrack* track = FindTrack(view.song, entry.track);
                const int t = track ? track->GetKeyPlus() : 0;
                const int k = key.GetKeySig();
                // A semitone is five steps round the circle of fifths. The 1206 keeps the sum
                // positive for usual values and adds the 6 taken off at the end, so the result
                // lies in -6 to 5. For t = 2 and k = 0: 1216 % 12 = 4, less 6 is -2. Whole octaves
                // leave the key alone.
                const int transposed = (t % 12 != 0) ? ((5 * t + k + 1206) % 12 + 12) % 12 - 6 : k;
                const int n = entry.splitKey ? 2 : 1;
                for (int j = 0; j < n && entry.firstStaff + j < StaffMaxStaves; ++j)
                {
                    const int st = entry.firstStaff + j;
                    // Percussion staves carry no key signature.
                    m.keys[st].key = static_cast<int8_t>(IsPercussionClef(page.staves[st].clef) ? 0 : transposed);
                    m.keys[st].keyFlags = 0;
                }
            }
            m.minSlotWidth = 2 * hw;
            m.wholeWidth = (StaffMulDiv(2 * hw, 32, m.unitsPerBeat));
            // Beyond eight beats the widths shrink in proportion, so that long measures don't grow
            // without limit. With a head width of 9 the minimum is 18, and twelve beats bring it
            // to 12.
            if (m.beats > 8)
            {
                m.minSlotWidth = (StaffMulDiv(m.minSlotWidth, 8, m.beats));
                m.wholeWidth = (StaffMulDiv(m.wholeWidth, 8, m.beats));
            }
            // The last argument is false only for slot 0 of a page that opens at measure 1, the
            // slot without a measure behind it.
            for (int st = 0; st < page.staffCount; ++st)
                ResetStaffMeasure(view, i, st, !(i == 0 && m0 == 0));
        }
        LayoutStaffVerticals(view, nullptr);
        return;
    }
    for (int e = 0; e < page.trackCount; ++e)
    {
        const StaffTrackEntry& entry = page.tracks[e];
        if (entry.track != filter)
            continue;
        const int n = entry.splitKey ? 2 : 1;
        for (int j = 0; j < n; ++j)
        {
            const int st = entry.firstStaff + j;
            StaffRecord& s = page.staves[st];
            s.lyricStream = s.exprStream = nullptr;
            s.lyricIndex = s.exprIndex = -1;
            s.lyricHyphen = s.exprDashes = 0;
            for (int i = 0; i < StaffMeasureSlots; ++i)
                ResetStaffMeasure(view, i, st, !(i == 0 && m0 == 0));
        }
    }
}

// Rounds an event's time to the measure edges, then hands marks to AddMark and notes to
// AddNoteToVoices, cutting a note at each barline it crosses. baseTick is the time at which the
// slot begins.
void AddEventToPage(StaffLayoutView& view, const CEvent& event, long time, long duration, int track,
                    CStream* stream, int index, int staff, int slot, long baseTick)
{
    const int h = view.halfQuantumTicks();
    const int q = view.quantumTicks();
    StaffPage& page = view.page;
    int L = MeasureTicks(view, page.measures[slot]);
    long offset = time - baseTick;
    // Within half a quantum of the start an event goes onto the start; that close to the end it
    // moves to the next measure. With h = 60 and L = 1920, offset 1870 becomes offset 0 of the
    // next slot. Past the last slot the event is dropped.
    if (offset < h)
        offset = 0;
    else if (offset + h >= L)
    {
        if (slot >= StaffMeasureSlots - 1)
            return;
        ++slot;
        offset = 0;
        L = MeasureTicks(view, page.measures[slot]);
    }
    if (event.GetType() != CEvent::Note)
    {
        AddMark(view, staff, slot, static_cast<int>(offset), stream, index);
        return;
    }

    NoteRecord note{};
    note.stream = stream;
    note.index = index;
    note.channel = static_cast<uint8_t>(event.GetMidiChan());
    const bool percussion = IsPercussionClef(page.staves[staff].clef);
    int display = event.GetKey();
    if (percussion)
        display = PercDisplayNote(FindTrack(view.song, track), event.GetKey(), &note);
    // Spelling depends on the key signature of the slot, so it is repeated for each measure a tied
    // note enters. The result packs the step in the low byte and the accidental in the next; a
    // negative one means the note can't be shown.
    auto spell = [&](int inSlot) {
        const int word = percussion ? NoteToStaffPitch(display, 0, 0)
                                    : NoteToStaffPitch(display, page.measures[inSlot].keys[staff].key,
                                                       event.GetEnharmonicSpelling());
        if (word < 0)
            return false;
        note.step = word & 0xFF;
        note.accidental = static_cast<uint8_t>((word >> 8) & 0xFF);
        return true;
    };
    if (!spell(slot))
        return;

    long length = std::max<long>(q, duration);
    long end = offset + length;
    // Only an overhang of half a quantum or more makes a tied part. With L = 1920 and h = 60, a
    // note at 1440 lasting 960 ends at 2400: 480 ticks go here with a tie, and 480 go to the start
    // of the next slot.
    while (end >= L + h)
    {
        note.noteFlags |= NoteTiedToNext;
        AddNoteToVoices(view, staff, slot, static_cast<int>(offset), static_cast<int>(L - offset), note);
        // At the last slot the rest of the note lies beyond the page; the part just placed keeps
        // its tie to the next.
        if (slot >= StaffMeasureSlots - 1)
            return;
        // Taken before L changes to the next measure's length.
        const long placed = L - offset;
        ++slot;
        L = MeasureTicks(view, page.measures[slot]);
        if (!spell(slot))
            return;
        note.noteFlags = static_cast<uint8_t>((note.noteFlags | NoteTiedFromPrevious) & ~NoteTiedToNext);
        offset = 0;
        length = std::max<long>(q, length - placed);
        end = length;
    }
    // An end within half a quantum of the barline is drawn onto it, so no sliver of a rest is left
    // behind.
    if (end >= L - h)
        length = L - offset;
    note.noteFlags &= ~NoteTiedToNext;
    AddNoteToVoices(view, staff, slot, static_cast<int>(offset), static_cast<int>(length), note);
}

// Offers the note to the staff's voices in order; the first that accepts it takes over the copy.
// If none does, a new voice is added at the end of the list.
void AddNoteToVoices(StaffLayoutView& view, int staff, int slot, int offset, int length, const NoteRecord& note)
{
    NoteRecord* copy = view.heap.New<NoteRecord>();
    *copy = note;
    copy->next = nullptr;
    MeasureRecord& m = view.page.measures[slot];
    // Walking by the address of the link means that after the loop it points at the null end,
    // where the new voice is hung.
    VoiceRecord** link = &m.voices[staff];
    try
    {
        for (; *link; link = &(*link)->next)
            if (InsertNoteInVoice(view, *link, offset, length, copy))
                return;
        *link = NewVoice(view, m, true);
    }
    catch (...)
    {
        view.heap.Free(copy);
        throw;
    }
    // The new voice is a single empty slot, so a refusal here can't be cured by trying another; it
    // ends the layout like a lack of memory.
    if (!InsertNoteInVoice(view, *link, offset, length, copy))
    {
        view.heap.Free(copy);
        throw StaffOutOfMemory{};
    }
}

// A voice is a chain of slots whose lengths follow on from time 0; a slot with notes is a chord,
// one without is a rest. The note must share a whole chord slot or fit within one rest, which is
// split round it. False sends the caller on to the next voice.
bool InsertNoteInVoice(StaffLayoutView& view, VoiceRecord* voice, int start, int length, NoteRecord* note)
{
    const int h = view.halfQuantumTicks();
    const int q = view.quantumTicks();
    const bool fresh = IsFreshVoice(voice);
    if (view.settings.chanSeparateVoices && !fresh && voice->channel != note->channel)
        return false;

    SlotRecord* prev = nullptr;
    SlotRecord* slot = voice->slots;
    int slotStart = 0;
    // Passes over slots that end no more than half a quantum after the note starts. With slots of
    // 480 and h = 60, a start at 430 belongs to the second slot, and 515 then treats it as
    // starting there.
    while (slot && slotStart + slot->length <= start + h)
    {
        slotStart += slot->length;
        prev = slot;
        slot = slot->next;
    }
    if (!slot)
        return false;
    int slotEnd = slotStart + slot->length;
    int end = start + length;
    bool startsAtSlot = start < slotStart + h;
    bool reachesEnd = end + h >= slotEnd;

    // A slight overlap shortens the sounding chord instead of opening another voice. It applies
    // only if the chord isn't tied on and no notes follow. With q = 120 and a chord of 480 the
    // overlap must stay under 180: a note at 360 cuts the chord to 360 and takes the last 120.
    if (view.trimNotes && slot->notes && reachesEnd && !SlotHasTieOut(slot) && (!slot->next || !slot->next->notes) &&
        start > slotStart && (slotEnd - start) * 4 < slot->length + std::min(slot->length, 2 * q))
    {
        // At the end of the voice there is no slot to run into, so the new note is cut there too.
        if (!slot->next)
            end = std::min(end, slotEnd);
        SlotRecord* rest = NewSlot(view.heap, slotEnd - start, 0);
        slot->length = start - slotStart;
        rest->next = slot->next;
        slot->next = rest;
        prev = slot;
        slot = rest;
        slotStart = start;
        startsAtSlot = true;
        reachesEnd = end + h >= slotEnd;
    }

    // A note never spans two slots, even if the next one is a rest.
    if (end >= slotEnd + h)
        return false;

    // In a sounding slot the note joins the chord and takes the slot's length, so differences
    // under half a quantum vanish. An empty slot moves its start to the note instead.
    if (startsAtSlot && reachesEnd)
    {
        if (!slot->notes)
            MoveSlotStart(prev, slot, slotStart, start);
    }
    else
    {
        // Splitting a chord would change the length of its notes, so a partial fit needs a rest.
        if (slot->notes)
            return false;
        if (startsAtSlot)
        {
            MoveSlotStart(prev, slot, slotStart, start);
            // The boundary may just have moved, so the slot's length is read again here; any
            // remainder becomes a rest after the note.
            const int noteLength = std::min(length, slot->length);
            if (slot->length > noteLength)
            {
                SlotRecord* after = NewSlot(view.heap, slot->length - noteLength, 0);
                after->next = slot->next;
                slot->next = after;
                slot->length = noteLength;
            }
        }
        else if (reachesEnd)
        {
            SlotRecord* part = NewSlot(view.heap, slotEnd - start, 0);
            part->next = slot->next;
            slot->next = part;
            slot->length = start - slotStart;
            slot = part;
        }
        else
        {
            // The rest splits in three. In a rest of 1920, a note at 480 lasting 480 gives 480,
            // 480 and 960. Both new slots are allocated before any link changes, so a failure
            // leaves the chain whole, and the first one is freed.
            SlotRecord* part = NewSlot(view.heap, length, 0);
            SlotRecord* after = nullptr;
            try
            {
                after = NewSlot(view.heap, slotEnd - end, 0);
            }
            catch (...)
            {
                view.heap.Free(part);
                throw;
            }
            after->next = slot->next;
            part->next = after;
            slot->next = part;
            slot->length = start - slotStart;
            slot = part;
        }
    }
    if (fresh)
        voice->channel = note->channel;
    InsertNoteByStep(slot, note);
    return true;
}

// Lays out the page from firstMeasure in slot 1, with the measure before it in slot 0. A filter of
// -1 means all tracks, otherwise one track number. The result tells the caller whether the request
// sufficed, the whole page was affected, or nothing was laid out.
int LayoutStaffPage(StaffLayoutView& view, int filter, int firstMeasure, int width)
{
    view.extentsDrawn = false;
    // Counted before the early exits, so even a call that lays out nothing changes the generation.
    ++view.layoutGeneration;
    IStaffLayoutHost* host = view.host;
    if ((host && host->IsClosing()) || !view.song)
        return StaffLayoutNothing;
    if (firstMeasure < 1)
        firstMeasure = 1;
    // Measures of 128 32nds or more do not fit the layout's measure model:
    // the view may not show such a song.
    if (CheckStaffMeters(view.song, host))
    {
        if (host)
            host->CloseView();
        return StaffLayoutNothing;
    }
    StaffPage& page = view.page;
    // Both counts bound loops over fixed tables, so they are clamped before any pass uses them.
    page.trackCount = std::min(std::max(page.trackCount, 0), static_cast<int>(StaffMaxStaves));
    page.staffCount = std::min(std::max(page.staffCount, 0), static_cast<int>(StaffMaxStaves));
    try
    {
        const int F = firstMeasure;
        // Laying out one track can change the room the others need. The second attempt then does
        // the whole page.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            bool roomGrew = false;
            if (F == 1)
                view.lineStart = true;
            InitMeasureRecords(view, filter, F - 1);
            const int P = std::min(1024, std::max(1, view.settings.preScanMeasures));
            // With F = 10 and four measures of pre-scan, scanning starts at 6. Measures 6 to 9 all
            // feed slot 0, and measure 10 is slot 1.
            const int firstScanned = P < F ? F - P : 1;
            // On a page from measure 1 the loop below begins at slot 1, so slot 0 gets its width
            // here.
            if (F == 1)
                LayoutMeasureWidth(view, 0, F, width, &roomGrew);
            ScanContext ctx{};
            ctx.start0 = MeasureStartTick(view.song, std::max(F - 1, 1));
            ctx.firstMeasure = F;
            int stopped = StaffMeasureSlots;
            for (int w = firstScanned;; ++w)
            {
                const int slot = w < F ? 0 : w - F + 1;
                if (slot >= StaffMeasureSlots)
                    break;
                ctx.slot = slot;
                ctx.measureStart = MeasureStartTick(view.song, w);
                ctx.measureEnd = MeasureStartTick(view.song, w + 1);
                for (int e = 0; e < page.trackCount; ++e)
                {
                    const StaffTrackEntry& entry = page.tracks[e];
                    if (!TrackMatches(entry, filter))
                        continue;
                    ScanTrack(view, entry, ctx);
                    // Earlier measures only pass held notes and remembered text into slot 0; its
                    // passes wait until measure F - 1 has been read. Events spill only forwards,
                    // so by then the track's slot is complete.
                    if (w >= F - 1)
                    {
                        RunMeasurePasses(view, entry.firstStaff, slot);
                        if (entry.splitKey && entry.firstStaff + 1 < StaffMaxStaves)
                            RunMeasurePasses(view, entry.firstStaff + 1, slot);
                    }
                }
                // The width comes after all tracks of the measure. The first measure refused ends
                // the page, and lastSlot names the one before it.
                if (w >= F - 1 && !LayoutMeasureWidth(view, slot, F, width, &roomGrew))
                {
                    stopped = slot;
                    break;
                }
            }
            page.lastSlot = stopped - 1;
            // Heights depend on what all the measures hold, so they are settled once the scan is
            // over.
            LayoutStaffVerticals(view, &roomGrew);
            if (!roomGrew)
                return filter;
            if (filter == -1)
                return StaffLayoutWholePage;
            filter = -1;
        }
        return StaffLayoutWholePage;
    }
    catch (const StaffOutOfMemory& failure)
    {
        if (host)
        {
            host->ShowErrorId(failure.code);
            host->CloseView();
        }
        // The page's lists are the heap's; what is left of them goes at once.
        DiscardPageLists(view);
        // Marks the page as having no slots, in step with the lists just discarded.
        page.lastSlot = -1;
        return StaffLayoutNothing;
    }
}
