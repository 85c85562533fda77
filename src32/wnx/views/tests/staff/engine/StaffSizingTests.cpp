// Measure widths and staff rooms: room for heads and accidentals, seconds,
// lyrics, key changes, the first measure of a line and the page's end.
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"

#include "src32/wnx/views/staff/engine/StaffMath.h"
#include "src32/wnx/views/staff/engine/StaffSizing.h"

namespace
{
// Checks the widths, flags and vertical distances that a layout pass leaves in the page records.
// The fixture fixes 480 ticks a quarter, so a 4/4 measure is 1920 ticks. A test then sets meters
// and events, shows its tracks and runs Layout before it reads view.page, whose slots hold the
// song's measures from slot 1 on. Expected sizes are built from the view's own head width, staff
// space and sign metrics, so they follow the scale in use.
class StaffSizing : public StaffEngineSong
{
protected:
    void SetUp() override
    {
        StaffEngineSong::SetUp();
        UsePPQ(480);
        view.resolution = 3;
    }
    int hw() const { return view.headWidth(); }
    // Skips slot records without notes and returns the note list of the first that has one, or
    // null if none does. Needs a finished layout, as it follows the first voice of the slot
    // without a check.
    const NoteRecord* FirstNotes(int slot) const
    {
        for (const SlotRecord* s = view.page.measures[slot].voices[0]->slots; s; s = s->next)
            if (s->notes)
                return s->notes;
        return nullptr;
    }
};

TEST_F(StaffSizing, ThirtySecondsWithSharpsGetRoomForHeadAndSharp)
{
    ShowTrack(1);
    // 32 notes of 60 ticks fill the 1920 of the measure, and key 61 needs a sharp at its head.
    for (int i = 0; i < 32; ++i)
        Note(1, Tick(1) + i * 60, 61, 60);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    const MeasureRecord& m = view.page.measures[1];
    const int q = StaffMulDiv(hw(), 1, 4);
    // Allows each of the 32 places to fall one unit short, for rounding; the next bound is the
    // same sum without that allowance.
    EXPECT_GE(m.wholeWidth, 32 * (hw() + view.metrics.sharp.width + 2 * q) - 32);
    EXPECT_GE(m.wholeWidth, 32 * (hw() + q + view.metrics.sharp.width + q));
}

TEST_F(StaffSizing, SecondsArePlacedBesideEachOther)
{
    ShowTrack(1);
    Note(1, Tick(1), 60, 480);
    Note(1, Tick(1), 62, 480);
    Note(1, Tick(2), 60, 480);
    Note(1, Tick(2), 62, 480);
    Note(1, Tick(2), 64, 480);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    const NoteRecord* pair = FirstNotes(1);
    ASSERT_NE(nullptr, pair);
    EXPECT_EQ(1, pair->noteFlags & NotePlacementMask);
    EXPECT_EQ(2, pair->next->noteFlags & NotePlacementMask);
    const NoteRecord* three = FirstNotes(2);
    ASSERT_NE(nullptr, three);
    // In a stack of three the sides alternate, so the middle head moves over and the outer two
    // share a side.
    EXPECT_EQ(1, three->noteFlags & NotePlacementMask);
    EXPECT_EQ(2, three->next->noteFlags & NotePlacementMask);
    EXPECT_EQ(1, three->next->next->noteFlags & NotePlacementMask);
    // Two heads side by side may overlap by one unit, and a quarter head of space follows: with a
    // head of 8 that is 15 + 2 = 17.
    EXPECT_GE(view.page.measures[1].minSlotWidth, 2 * hw() - 1 + StaffMulDiv(hw(), 1, 4));
}

TEST_F(StaffSizing, AChangeFromTwoFlatsToNoKeyDrawsTwoNaturalsAtFlatPlaces)
{
    SetMeter(4, CMeterKey::Quarter, -2);
    // The last argument is the measure, so the two flats hold for measure 1 and are cancelled at
    // measure 2.
    SetMeter(4, CMeterKey::Quarter, 0, 2);
    ShowTrack(1);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    EXPECT_EQ(2, view.page.measures[1].keys[0].keyFlags & KeyFlagCountMask);
    EXPECT_EQ(2, view.page.measures[2].keys[0].keyFlags & KeyFlagCountMask);
    EXPECT_TRUE(view.page.measures[2].keys[0].keyFlags & KeyFlagNaturalsAsFlats);
    // The count is of signs drawn at this measure, not of the key in force, so it is 0 where
    // nothing changes.
    EXPECT_EQ(0, view.page.measures[3].keys[0].keyFlags & KeyFlagCountMask);
    EXPECT_EQ(2 << MeasureKeyCountShift, view.page.measures[2].measureFlags & MeasureKeyCountMask);
}

TEST_F(StaffSizing, TheFirstMeasureOfALineHasRoomForClefAndKeyAndTheWindowStartsAtItsBar)
{
    SetMeter(4, CMeterKey::Quarter, 3);
    ShowTrack(1);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    const MeasureRecord& m = view.page.measures[1];
    EXPECT_TRUE(view.lineStart);
    const MeasureRecord& before = view.page.measures[0];
    // Units are 32nds of a whole note, and adding 16 before the shift rounds to the nearest: 24
    // units at a whole width of 101 make 75.75, which becomes 76.
    EXPECT_EQ(before.x + ((before.Units() * before.wholeWidth + 16) >> 5), view.originX); // slot 1's bar line
    // The three sharps of the key, the clef and four head widths of space must fit before the
    // measure's music.
    EXPECT_GE(m.x, view.metrics.bassClef.width + 2 * hw() + 3 * view.metrics.sharp.width + 2 * hw());
    EXPECT_TRUE(m.measureFlags & MeasureMeterDrawn);
    EXPECT_FALSE(view.page.measures[2].measureFlags & MeasureMeterDrawn);
}

TEST_F(StaffSizing, LyricsTooCloseWidenTheMeasure)
{
    ShowTrack(1);
    for (int i = 0; i < 4; ++i)
    {
        Note(1, Tick(1) + i * 120, 60, 120);
        Text(1, CEvent::Lyric, Tick(1) + i * 120, "syllable-");
        // Measure 2 has the same notes without words, so any extra width in measure 1 comes from
        // the lyrics.
        Note(1, Tick(2) + i * 120, 60, 120);
    }
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    const int hyphen = host.LyricTextWidth("-", 1);
    // Half the word's width, rounded up: 41 gives 21. The hyphen is left out here because it is
    // measured by itself.
    const int half = (host.LyricTextWidth("syllable", 8) + 1) / 2;
    // Two halves and a hyphen fit in a 16th: (2 half + hyphen) x 16 per whole.
    EXPECT_GE(view.page.measures[1].wholeWidth, (2 * half + hyphen) * 16);
    EXPECT_LT(view.page.measures[2].wholeWidth, view.page.measures[1].wholeWidth);
}

TEST_F(StaffSizing, MarksAddRoomAboveAndBelowTheirStaff)
{
    view.settings.showChordGrids = true;
    ShowTrack(1);
    ShowTrack(2);
    Text(1, CEvent::Lyric, Tick(1), "la");
    Text(1, CEvent::Expression, Tick(1, 2), "dolce");
    CEvent chord(CEvent::Chord, "C");
    chord.SetTime(Tick(1));
    // The string count gives the chord a grid, which the scan below reports separately from the
    // chord.
    ASSERT_TRUE(chord.SetGridStringCount(6));
    AddEvent(2, chord);
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    const int sp = view.staffSpace();
    // A side without marks keeps 4 spaces. Lyric and expression raise the room below the first
    // staff to 8, and the chord with its grid raises the room above the second to 9.
    EXPECT_EQ(4 * sp, view.page.staves[0].spaceAbove);
    EXPECT_EQ(8 * sp, view.page.staves[0].spaceBelow);
    EXPECT_EQ(9 * sp, view.page.staves[1].spaceAbove);
    EXPECT_EQ(4 * sp, view.page.staves[1].spaceBelow);
    // From top line to top line: 4 spaces for the staff itself, 8 below it and 9 above the next,
    // 21 in all.
    EXPECT_EQ(view.page.staves[0].topLineY + 4 * sp + 8 * sp + 9 * sp, view.page.staves[1].topLineY);
    EXPECT_EQ(StaffHasLyrics | StaffHasExpressions, ScanStaffMarks(view, 0));
    EXPECT_EQ(StaffHasChords | StaffHasGrids, ScanStaffMarks(view, 1));
}
} // namespace
