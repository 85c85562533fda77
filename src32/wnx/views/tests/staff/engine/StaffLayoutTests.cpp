// The layout engine's page: measures, ties across bar lines, staves of split
// and percussion tracks, the page's end, meters it refuses, and running out
// of memory at every allocation.
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"

#include "seqeng/model/tracks/PercLayout.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/engine/StaffPasses.h"
#include "src32/wnx/views/staff/engine/StaffPercussion.h"
#include "src32/wnx/views/staff/engine/StaffSizing.h"

namespace
{
// Fixes the PPQ at 480 for the page tests. A layout unit, a 32nd of a whole note, is then 60 ticks
// and a 4/4 measure 1920.
class StaffLayout : public StaffEngineSong
{
protected:
    void SetUp() override
    {
        // The base creates the song and connects the view to it, so it must run before UsePPQ
        // writes to both.
        StaffEngineSong::SetUp();
        UsePPQ(480);
    }
};

// Each slot of a staff measure as "voice.slot": "p<voice>.<slot>" when its
// rest is merged into that slot of another voice, "s<count>/<index>" when
// voices' rests over it were merged away, "-" otherwise; voices split by
// " | ".
std::string MergedRests(const StaffLayoutView& view, int slot, int staff = 0)
{
    const VoiceRecord* first = view.page.measures[slot].voices[staff];
    // Finds a slot by its address among the staff's voices and names it by voice and slot, both
    // counted from 0. A "?" in the result means that a partner points outside this staff's voices.
    auto name = [first](const SlotRecord* target) {
        int v = 0;
        for (const VoiceRecord* voice = first; voice; voice = voice->next, ++v)
        {
            int i = 0;
            for (const SlotRecord* c = voice->slots; c; c = c->next, ++i)
                if (c == target)
                    return std::to_string(v) + "." + std::to_string(i);
        }
        return std::string("?");
    };
    std::string out;
    for (const VoiceRecord* voice = first; voice; voice = voice->next)
    {
        if (!out.empty())
            out += " | ";
        for (const SlotRecord* c = voice->slots; c; c = c->next)
        {
            if (c != voice->slots)
                out += ' ';
            // The partner is tested first, so a slot that is itself merged away shows where it
            // went, whatever its share count says.
            if (c->partner)
                out += "p" + name(c->partner);
            else if (c->shareCount)
                out += "s" + std::to_string(c->shareCount) + "/" + std::to_string(c->shareIndex);
            else
                out += '-';
        }
    }
    return out;
}

TEST_F(StaffLayout, ARestOfTheUpperVoiceMergesIntoTheNotesOfTheLowerOneThatStartWithIt)
{
    // The lower voice: a half note, then two quarters; the upper voice two
    // quarters, then it rests for the second half of the measure.
    ShowTrack(1);
    // With channel voices off, the second voice arises only because the quarters on key 76 overlap
    // a half note of another length.
    view.settings.chanSeparateVoices = false;
    Note(1, Tick(1, 1), 60, 2 * 480);
    Note(1, Tick(1, 3), 60, 480);
    Note(1, Tick(1, 4), 60, 480);
    Note(1, Tick(1, 1), 76, 480);
    Note(1, Tick(1, 2), 76, 480);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    // The merge text names slots by position, so the voices have to be as expected before it can
    // be read.
    ASSERT_EQ("16(35) 8(35) 8(35) | 8(44) 8(44) r16", Measure(1));
    // The half rest stands for the quarter of the lower voice at its time;
    // both quarters count the merged voice and are drawn as one voice's.
    EXPECT_EQ("- s1/0 s1/0 | - - p0.1", MergedRests(view, 1));
    // Where both voices sound nothing is merged, and a whole-measure rest
    // of a single voice has nothing to merge with.
    ShowTrack(2);
    Note(2, Tick(2, 1), 67, 480);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    // Track 2 is the second staff. Its measure 2 holds a quarter note, a quarter rest and a half
    // rest, and none of the three is merged.
    EXPECT_EQ("- - -", MergedRests(view, 2, 1));
}

TEST_F(StaffLayout, AWholeNoteOverTheBarLineIsTiedAcrossIt)
{
    ShowTrack(1);
    // From beat 3 the note has 960 ticks, 16 units, left in measure 1. The other 960 go to measure
    // 2 as the tied piece.
    Note(1, Tick(1, 3), 60, 4 * 480);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    EXPECT_EQ("r16 16(35)~", Measure(1));
    EXPECT_EQ("^16(35) r16", Measure(2));
}

TEST_F(StaffLayout, ANoteCrossingTheBarByLessThanHalfAQuantumEndsThere)
{
    ShowTrack(1);
    // Half a quantum is 60 ticks. An overhang of 50 is rounded away, while the 70 of the next note
    // round up to 120 and leave a tied piece of 2 units in measure 3.
    Note(1, Tick(1), 60, 4 * 480 + 50);
    Note(1, Tick(2), 62, 4 * 480 + 70);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    EXPECT_EQ("32(35)", Measure(1));
    EXPECT_EQ("32(36)~", Measure(2));
    EXPECT_EQ("^2(36) r6 r8 r16", Measure(3));
}

TEST_F(StaffLayout, ANoteJustBeforeTheBarLineStartsTheNextMeasure)
{
    ShowTrack(1);
    // 40 ticks is less than half a quantum, so the start is rounded up to the bar line, and
    // measure 1 keeps a whole rest with no sliver of the note.
    Note(1, Tick(2) - 40, 64, 480);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    EXPECT_EQ("r32", Measure(1));
    EXPECT_EQ("8(37) r8 r16", Measure(2));
}

TEST_F(StaffLayout, TheTracksKeyOffsetTransposesItsKeySignature)
{
    SetMeter(4, CMeterKey::Quarter, 0);
    ShowTrack(1);
    ShowTrack(2);
    Track(1)->SetKeyPlus(2);  // sounds a tone higher: written in B flat
    Track(2)->SetKeyPlus(-3); // a minor third lower: written in E flat
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    // The written key moves against the offset: C lowered by 2 semitones is B flat with two flats,
    // and C raised by 3 is E flat with three.
    EXPECT_EQ(-2, view.page.measures[1].keys[0].key);
    EXPECT_EQ(-3, view.page.measures[1].keys[1].key);
    Track(1)->SetKeyPlus(12);
    SetMeter(4, CMeterKey::Quarter, 3);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    // An offset of 12 is a whole octave, so the key signature of three sharps stays as it is.
    EXPECT_EQ(3, view.page.measures[1].keys[0].key);
}

TEST_F(StaffLayout, ASplitTrackPutsKeysBelowTheSplitOnTheLowerStaff)
{
    // The pedal mark checked on the lower staff depends on this option.
    view.settings.showPedalEvents = true;
    ShowTrack(1, ClefTreble, 60);
    // Keys 59 and 60 lie on either side of the split: a note on the split key itself belongs to
    // the upper staff.
    Note(1, Tick(1), 59, 480);
    Note(1, Tick(1), 60, 480);
    Text(1, CEvent::Lyric, Tick(1), "la");
    CEvent pedal(CEvent::Control);
    pedal.SetTime(Tick(1, 2));
    // A control event carries its controller number in the key field; 64 is MIDI's sustain pedal.
    pedal.SetKey(64);
    AddEvent(1, pedal);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    EXPECT_EQ("8(35) r8 r16", Measure(1, 0));
    EXPECT_EQ("8(34) r8 r16", Measure(1, 1));
    ASSERT_NE(nullptr, view.page.measures[1].marks[0]);
    ASSERT_NE(nullptr, view.page.measures[1].marks[1]);
    EXPECT_EQ(CEvent::Lyric, view.page.measures[1].marks[0]->stream->GetAt(view.page.measures[1].marks[0]->index).GetType());
    // The offset counts ticks from the start of the measure, so the pedal on beat 2 stands at 480.
    EXPECT_EQ(480, view.page.measures[1].marks[1]->offset);
    // The lower staff's list ends after the pedal, so the lyric was put on the upper staff alone
    // and not on both.
    EXPECT_EQ(nullptr, view.page.measures[1].marks[1]->next);
}

TEST_F(StaffLayout, APercussionStaffShowsDisplayNotesWithTheirHeads)
{
    ShowTrack(1, ClefPercussionFiveLine);
    CPercLayout* perc = CPercLayout::Create();
    ASSERT_NE(nullptr, perc);
    // Key 38 is shown as if it were 72, with its own head, articulation and circle. The notes
    // below differ in velocity, 31 and 32, which lie on either side of the limit for a soft note.
    ASSERT_TRUE(perc->SetMapping(38, 72, CPercLayout::HeadXAndDiamond, CPercLayout::ArticPlus, 1));
    Track(1)->SetPercLayout(perc);
    Note(1, Tick(1), 38, 480, 9, 31);
    Note(1, Tick(1, 2), 38, 480, 9, 32);
    SetMeter(4, CMeterKey::Quarter, 3); // percussion staves ignore the key
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    EXPECT_EQ(0, view.page.measures[1].keys[0].key);
    const SlotRecord* first = view.page.measures[1].voices[0]->slots;
    ASSERT_NE(nullptr, first->notes);
    // The low byte of the staff pitch is the step. It comes from the display key 72, not from the
    // key played.
    EXPECT_EQ((NoteToStaffPitch(72, 0, 0) & 0xFF), first->notes->step);
    EXPECT_EQ(CPercLayout::HeadXAndDiamond, first->notes->percFlags & PercHeadMask);
    // percFlags packs the head, the shifted articulation and the circled and soft bits into one
    // value, so each part is masked out before comparing.
    EXPECT_EQ(CPercLayout::ArticPlus, (first->notes->percFlags & PercArticMask) >> PercArticShift);
    EXPECT_TRUE(first->notes->percFlags & PercCircled);
    EXPECT_TRUE(first->notes->percFlags & PercSoft); // velocity 31
    ASSERT_NE(nullptr, first->next->notes);
    EXPECT_FALSE(first->next->notes->percFlags & PercSoft); // velocity 32
}

TEST_F(StaffLayout, PercDisplayNoteKeepsTheSoftBitOfARecordWithoutAStream)
{
    CPercLayout* perc = CPercLayout::Create();
    ASSERT_NE(nullptr, perc);
    Track(1)->SetPercLayout(perc);
    NoteRecord note{};
    note.percFlags = PercSoft;
    int head = 0, artic = 0, circled = 0;
    const int display = perc->GetDefaultDisplayPitch(&head, &artic, &circled);
    // The zeroed record has no stream from which a velocity could be read, so the soft bit set by
    // the caller has to survive while the head is written over it. The second record starts
    // without the bit and must not gain it.
    EXPECT_EQ(display, PercDisplayNote(Track(1), -1, &note));
    EXPECT_EQ(head, note.percFlags & PercHeadMask);
    EXPECT_TRUE(note.percFlags & PercSoft);
    NoteRecord fresh{};
    PercDisplayNote(Track(1), 40, &fresh);
    EXPECT_FALSE(fresh.percFlags & PercSoft);
}

TEST_F(StaffLayout, ThePageEndsAtSlot31AndNotesCrossingItKeepWhatFits)
{
    ShowTrack(1);
    // 40 measures are more than a page takes. The note in measure 31 lasts 8 quarters, so it
    // reaches past the last slot.
    for (int m = 1; m <= 40; ++m)
        Note(1, Tick(m), 60 + m % 12, m == 31 ? 8 * 480 : 480);
    // The width is far beyond what the measures need, so the slot limit ends the page and not the
    // window.
    ASSERT_EQ(StaffLayoutWholePage, Layout(1, 1000000));
    EXPECT_EQ(31, view.page.lastSlot);
    EXPECT_EQ("32(39)~", Measure(31)); // key 67, G
    for (int s = 0; s < StaffMeasureSlots; ++s)
        EXPECT_NE(nullptr, view.page.measures[s].voices[0]) << s;
}

TEST_F(StaffLayout, ANarrowWindowEndsThePageAtTheFirstMeasureBeyondIt)
{
    ShowTrack(1);
    for (int m = 1; m <= 8; ++m)
        Note(1, Tick(m), 60, 480);
    ASSERT_EQ(StaffLayoutWholePage, Layout(1, 300));
    ASSERT_GE(view.page.lastSlot, 1);
    // The x of a slot's left bar line: the start of the measure before it plus that measure's
    // width. The width is units times wholeWidth over 32, rounded to nearest; 24 units at a
    // wholeWidth of 100 give (2400 + 16) >> 5 = 75.
    auto barX = [&](int slot) {
        const MeasureRecord& p = view.page.measures[slot - 1];
        return p.x + ((p.Units() * p.wholeWidth + 16) >> 5);
    };
    // The last measure must still begin inside the 300 pixels and the next one beyond them.
    EXPECT_LE(barX(view.page.lastSlot) - view.originX, 300);
    EXPECT_GT(barX(view.page.lastSlot + 1) - view.originX, 300);
    // Shows that the page ended for lack of width before the 8 measures with notes ran out.
    EXPECT_LT(view.page.lastSlot, 8);
}

TEST_F(StaffLayout, APageFromALaterMeasureCarriesTiesAndLyricsIn)
{
    ShowTrack(1);
    // Lies well before slot 0, so the layout must look back through the stream to know which
    // syllable, with its hyphen, is still open when the page begins.
    Text(1, CEvent::Lyric, Tick(30), "car-");
    Note(1, Tick(38, 3), 60, 4 * 480); // lasts into measure 39
    // Starts on the last beat of measure 39 and lasts two quarters, giving 8 units in slot 0 and 8
    // in the first shown measure.
    Note(1, Tick(39, 4), 62, 2 * 480);
    ASSERT_EQ(StaffLayoutWholePage, Layout(40));
    // Slot 0 is measure 39: the note from 38 clipped to its start, then the
    // one tied into the first shown measure.
    EXPECT_EQ("16(35) r8 8(36)~", Measure(0));
    EXPECT_EQ("^8(36) r8 r16", Measure(1));
    EXPECT_EQ(1, view.page.staves[0].lyricHyphen);
    EXPECT_NE(-1, view.page.staves[0].lyricIndex);
}

TEST_F(StaffLayout, AHeldRecordingNoteShowsOneQuantumLong)
{
    ShowTrack(1);
    // A second stream of the same track takes the recording, apart from the one ShowTrack made.
    CStream* take = CStream::Create(Track(1), 4, CStream::RecordInTrack);
    ASSERT_NE(nullptr, take);
    CEvent held(CEvent::Note);
    held.SetTime(Tick(1));
    held.SetKey(60);
    held.SetVel(90);
    // The largest 16-bit duration. Read as a length it would fill more than 34 measures of 1920
    // ticks, yet the note must take just one quantum, 2 units.
    held.SetDur(0xFFFF);
    ASSERT_TRUE(take->InsertAt(0, held));
    view.recordStream = take;
    view.recording = true;
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    EXPECT_EQ("2(35) r6 r8 r16", Measure(1));
}

struct MeterCase
{
    int top;
    CMeterKey::MeterBottom bottom;
    bool refused;
};

class StaffMeters : public StaffLayout, public ::testing::WithParamInterface<MeterCase>
{
};

TEST_P(StaffMeters, LongMetersAreRefusedWithTheirMessage)
{
    const MeterCase& c = GetParam();
    ShowTrack(1);
    SetMeter(4, CMeterKey::Quarter, 0);
    // The meter under test begins at measure 3, so the layout has to check the meters it meets
    // along the page and not only the first one.
    SetMeter(c.top, c.bottom, 0, 3);
    Note(1, Tick(3), 60, 480);
    EXPECT_EQ(c.refused, IsMeterTooLong(CMeterKey(3, c.top, c.bottom, 0)));
    const int result = Layout();
    if (c.refused)
    {
        EXPECT_EQ(StaffLayoutNothing, result);
        // A refusal gives one message and closes the view once; a repeat for each measure or pass
        // would fail here.
        EXPECT_EQ(std::vector<int>{StaffMeterTooLongStringId}, host.errors);
        EXPECT_EQ(1, host.closed);
    }
    else
    {
        EXPECT_EQ(StaffLayoutWholePage, result);
        EXPECT_TRUE(host.errors.empty());
    }
}

// The limit is 127 units a measure: 15/4 has 120 and 127/32 has 127, which pass, while 16/4 with
// 128, 33/8 with 132 and 255/32 with 255 are refused.
INSTANTIATE_TEST_SUITE_P(Meters, StaffMeters,
                         ::testing::Values(MeterCase{33, CMeterKey::Eighth, true},
                                           MeterCase{16, CMeterKey::Quarter, true},
                                           MeterCase{15, CMeterKey::Quarter, false},
                                           MeterCase{255, CMeterKey::ThirtySecond, true},
                                           MeterCase{127, CMeterKey::ThirtySecond, false},
                                           MeterCase{1, CMeterKey::Whole, false}));

TEST_F(StaffLayout, TripletsNearTheEndOfALongMeasurePassA127UnitPosition)
{
    // 15/4 holds 120 straight units, 180 triplet units: the last beat's
    // triplets sit at triplet positions 168 to 176.
    SetMeter(15, CMeterKey::Quarter, 0);
    ShowTrack(1);
    Note(1, Tick(1, 15), 60, 160);
    Note(1, Tick(1, 15, 160), 62, 160);
    Note(1, Tick(1, 15, 320), 64, 160);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    const std::string m = Measure(1);
    // Beat 15 starts at 14 * 12 = 168 triplet units, more than a signed byte holds. Only the
    // triplets are looked for, since the rests ahead of them don't matter here.
    EXPECT_NE(std::string::npos, m.find("4t(35) 4t(36) 4t(37)")) << m;
}

TEST_F(StaffLayout, OffsetsInLongMeasuresAtAHighPPQDoNotWrap)
{
    UsePPQ(7680);
    SetMeter(15, CMeterKey::Quarter, 0); // 115200 ticks a measure
    ShowTrack(1);
    // Beat 14 starts at 13 * 7680 = 99840 ticks. Held in 16 bits the offset would wrap to 34304
    // and put the note in beat 5.
    Note(1, Tick(1, 14), 60, 7680);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    const std::string m = Measure(1);
    EXPECT_NE(std::string::npos, m.find("8(35) r8")) << m;
    int pos = 0;
    // Adds up the rests before the first note; 13 quarters of 8 units give 104, the unwrapped
    // position.
    for (const SlotRecord* s = view.page.measures[1].voices[0]->slots; s && !s->notes; s = s->next)
        pos += s->length;
    EXPECT_EQ(13 * 8, pos);
}

TEST_F(StaffLayout, ThousandsOfNotesAtOneTickMakeOneChordPerKey)
{
    ShowTrack(1);
    view.settings.chanSeparateVoices = false;
    // 40 keys from 40 to 79, each struck 75 times. Duplicates are kept, so the one chord holds
    // 3000 note records.
    for (int i = 0; i < 3000; ++i)
        Note(1, Tick(1), 40 + i % 40, 480);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    int notes = 0;
    for (const NoteRecord* n = view.page.measures[1].voices[0]->slots->notes; n; n = n->next)
        ++notes;
    EXPECT_EQ(3000, notes);
    EXPECT_EQ(nullptr, view.page.measures[1].voices[0]->next);
}

TEST_F(StaffLayout, RunningOutOfMemoryAtAnyAllocationClosesTheViewAndLeaksNothing)
{
    // The song mixes a split pair, a lyric, ties over bar lines, triplets and overlapping notes,
    // so that many kinds of allocation are made and can fail.
    ShowTrack(1, ClefTreble, 60);
    Text(1, CEvent::Lyric, Tick(1), "la");
    for (int m = 1; m <= 3; ++m)
    {
        Note(1, Tick(m), 48, 3 * 480);
        Note(1, Tick(m, 2), 72, 160);
        Note(1, Tick(m, 2, 160), 74, 160);
        Note(1, Tick(m, 2, 320), 76, 160);
        Note(1, Tick(m, 4, 240), 67, 480);
    }
    view.fillRests = true;
    ASSERT_EQ(StaffLayoutWholePage, Layout(1, 2000));
    const size_t total = view.heap.Allocations();
    ASSERT_GT(total, 0u);
    // Each allocation of a layout made to fail once.
    const size_t step = total > 400 ? total / 400 : 1;
    for (size_t n = 0; n < total; n += step)
    {
        host.errors.clear();
        host.closed = 0;
        // Each round starts from an empty page. ShowTrack appends to the page, so without the
        // counts reset the tracks would pile up from round to round.
        DiscardPageLists(view);
        view.page.trackCount = 0;
        view.page.staffCount = 0;
        ShowTrack(1, ClefTreble, 60);
        // Allocations is a running count that is not reset, so a round's own number is the
        // difference from this value.
        const size_t before = view.heap.Allocations();
        view.heap.FailAllocation(static_cast<long>(n));
        const int result = Layout(1, 2000);
        // Switches the failure off, so that one not yet reached can't strike in the next round.
        view.heap.FailAllocation(-1);
        // n counts from 0, so a round with n or fewer allocations never reached the failing one,
        // and its layout must have succeeded.
        if (view.heap.Allocations() - before <= n)
        {
            EXPECT_EQ(StaffLayoutWholePage, result);
            continue;
        }
        EXPECT_EQ(StaffLayoutNothing, result) << n;
        EXPECT_EQ(std::vector<int>{StaffOutOfMemoryStringId}, host.errors) << n;
        EXPECT_EQ(1, host.closed) << n;
        // A failed layout must give back what it had built so far, not only the step that failed.
        EXPECT_EQ(0u, view.heap.LiveBlocks()) << n;
    }
}

TEST_F(StaffLayout, AClosingViewIsNotLaidOut)
{
    struct ClosingHost : RecordingStaffHost
    {
        bool IsClosing() override { return true; }
    } closing;
    view.host = &closing;
    ShowTrack(1);
    EXPECT_EQ(StaffLayoutNothing, Layout());
}

TEST_F(StaffLayout, ALayoutOfOneTrackReturnsItWhenNoRoomGrew)
{
    ShowTrack(1);
    ShowTrack(2);
    Note(1, Tick(1), 60, 480);
    Note(2, Tick(1), 60, 480);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    Note(2, Tick(1, 2), 62, 480);
    // The new note fits the staff as it stands, so a layout limited to track 2 returns that
    // track's number instead of the whole page.
    EXPECT_EQ(2, Layout(1, 100000, 2));
    EXPECT_EQ("8(35) 8(36) r16", Measure(1, 1));
    Text(2, CEvent::Lyric, Tick(1), "grows");
    // The lyric needs room the staff did not have, so the whole page is reported even though one
    // track was asked for.
    EXPECT_EQ(StaffLayoutWholePage, Layout(1, 100000, 2));
}
} // namespace

#include "src32/wnx/views/staff/engine/StaffPositions.h"

namespace
{
TEST_F(StaffLayout, ATiedNoteIsFoundPieceByPieceAndTimesMapToHeads)
{
    ShowTrack(1);
    Note(1, Tick(1, 3), 60, 4 * 480); // half in measure 1, half in measure 2
    ASSERT_EQ(StaffLayoutWholePage, Layout(1, 5000));
    // The first slot is the half rest, so the note is in the second.
    const NoteRecord* first = view.page.measures[1].voices[0]->slots->next->notes;
    ASSERT_NE(nullptr, first);
    const int x1 = SlotPositionX(view.page.measures[1], 16, 32);
    const int x2 = SlotPositionX(view.page.measures[2], 0, 32);
    // The piece right of the first head is the one in measure 2.
    EXPECT_EQ(x2, FindNoteRect(view, 0, 1, *first, x1));
    // The search takes only pieces whose head lies right of the given x, so from the last piece it
    // finds nothing and returns -1.
    EXPECT_EQ(-1, FindNoteRect(view, 0, 1, *first, x2));
    StaffNoteSearch search{};
    search.slot = 0;
    search.staff = 0;
    search.stream = first->stream;
    search.index = first->index;
    // Lies left of any head here, so the search stops at the note's first piece. It starts at slot
    // 0 and moves on to slot 1, where the piece sits at unit 16.
    search.headLeft = -1000000;
    ASSERT_EQ(1, FindNoteOnPage(view, search));
    EXPECT_EQ(1, search.slot);
    EXPECT_EQ(16, search.gridPos);
    EXPECT_TRUE(search.noteCopy.noteFlags & NoteTiedToNext);
    // A time maps to the head centre of a note starting then.
    int slot = 0, ticks = 0;
    EXPECT_EQ(x1 + view.headWidth() / 2, TimeToStaffX(view, Tick(1, 3), 5000, &slot, &ticks));
    EXPECT_EQ(1, slot);
    // Beat 3 is two quarters into the measure, 960 ticks.
    EXPECT_EQ(960, ticks);
    // The pane ends exactly at the head's left edge, so the head's centre lies outside it and the
    // time has no visible position.
    EXPECT_EQ(StaffXNotVisible, TimeToStaffX(view, Tick(1, 3), x1 - view.originX));
}
} // namespace
