// The colour rule of notes and marks, and a selected note drawn in the
// selection's colour.
#include <memory>

#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/views/staff/render/StaffHighlight.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"
#include "src32/wnx/views/tests/staff/StaffDrawingSong.h"

namespace
{
// A null track is passed to the selection's constructor, so each test puts track 1 in scope itself
// before selecting an event.
class StaffHighlight : public StaffDrawingSong
{
protected:
    StaffHighlight() : StaffDrawingSong(700, 300) {}
    void TearDown() override
    {
        // The selection was built on song, so it is released before the base fixture's teardown
        // runs.
        selection.reset();
        StaffDrawingSong::TearDown();
    }
    std::unique_ptr<CTrkEvtSelection> selection;
};

TEST_F(StaffHighlight, TheColourFollowsPrintingDragPlaybackAndSelection)
{
    ShowTrack(1);
    Note(1, Tick(1), 60, 100);
    CStream* s = Stream(1);
    selection.reset(new CTrkEvtSelection(song, static_cast<CTrack*>(nullptr)));
    selection->AddTrackToScope(1);
    ASSERT_TRUE(selection->SelectEvent(s, 0));
    StaffHighlightState h;
    h.selection = selection.get();
    h.ppq = 480;
    // At 480 ticks per quarter this resolution gives a quantum of 120 ticks, hence the 60 in the
    // short-note case below.
    h.resolution = 2;
    const COLORREF on = h.soundingColour, selected = h.selectedColour;
    // Position 50 lies inside the 100-tick note, yet the sounding colour needs playing to be set.
    EXPECT_EQ(selected, EventHiliteColor(h, s, 0, 0, true, 100, 0x7FFFFFFF, 50));
    h.playing = true;
    EXPECT_EQ(on, EventHiliteColor(h, s, 0, 0, true, 100, 0x7FFFFFFF, 99));
    // The end is exclusive: a note from 0 lasting 100 is lit at 99 and back to the selected colour
    // at 100.
    EXPECT_EQ(selected, EventHiliteColor(h, s, 0, 0, true, 100, 0x7FFFFFFF, 100));
    // A short note stays lit for half a quantum (16th: 60 ticks) plus one tick.
    EXPECT_EQ(on, EventHiliteColor(h, s, 0, 0, true, 40, 0x7FFFFFFF, 60));
    EXPECT_EQ(selected, EventHiliteColor(h, s, 0, 0, true, 40, 0x7FFFFFFF, 61));
    // The minimum outlasts the note's own 100 ticks, so it is still lit at 399.
    h.minHiliteTicks = 400;
    EXPECT_EQ(on, EventHiliteColor(h, s, 0, 0, true, 100, 0x7FFFFFFF, 399));
    // A mark lasts until the next of its kind.
    EXPECT_EQ(on, EventHiliteColor(h, s, 0, 0, false, 0, 480, 479));
    EXPECT_EQ(selected, EventHiliteColor(h, s, 0, 0, false, 0, 480, 480));
    // The state accumulates: playing and the selection still hold here, so grey must win over
    // both, and printing then wins over grey.
    h.hiliteStream = s;
    h.hiliteIndex = 0;
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), EventHiliteColor(h, s, 0, 0, true, 100, 0x7FFFFFFF, 50));
    h.printing = true;
    EXPECT_EQ(0u, EventHiliteColor(h, s, 0, 0, true, 100, 0x7FFFFFFF, 50));
}

TEST_F(StaffHighlight, ASelectedNoteIsDrawnInTheSelectionColour)
{
    ShowTrack(1);
    Note(1, Tick(1), 60, 480);
    Note(1, Tick(1, 2), 64, 480);
    selection.reset(new CTrkEvtSelection(song, static_cast<CTrack*>(nullptr)));
    selection->AddTrackToScope(1);
    // Index 1 is the later note, key 64 on beat 2; the first stays unselected as the black
    // control.
    ASSERT_TRUE(selection->SelectEvent(Stream(1), 1));
    ASSERT_EQ(StaffLayoutWholePage, Layout(1, picture.width()));
    StaffHighlightState h;
    h.selection = selection.get();
    StaffRenderOptions options;
    options.lineX = view.originX;
    options.lineWidth = picture.width() - 4;
    options.highlight = &h;
    DrawStaffPage(picture.dc(), view, fonts, options);
    picture.Save(L"staff-highlight");
    const MeasureRecord& m = view.page.measures[1];
    const StaffRecord& staff = view.page.staves[0];
    // Counts thirty-second units from the measure's start: the first quarter takes 8, so the
    // second head is sought at 8.
    int pos = 0;
    for (const SlotRecord* c = m.voices[0]->slots; c; c = c->next)
    {
        if (c->notes)
        {
            StaffRect r;
            NoteHeadRect(view, SlotPositionX(m, pos, 32), *c->notes, c->length, staff, &r);
            // Head rectangles are in page coordinates; subtracting the origin gives picture
            // pixels.
            const COLORREF pixel = ::GetPixel(picture.dc(), (r.left + r.right) / 2 - view.originX,
                                              (r.top + r.bottom) / 2 - view.originY);
            EXPECT_EQ(c->notes->index == 1 ? h.selectedColour : RGB(0, 0, 0), pixel) << c->notes->index;
        }
        // Rests advance the position too, or later heads would be sampled too far left.
        pos += c->length;
    }
}
} // namespace
