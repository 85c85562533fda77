// The marks of a page drawn into a picture: lyrics with hyphens and an
// extender, chord names and grids, dynamics, hairpins and pedal marks, with
// checks computed from the page model.
#include "seqeng/model/events/Event.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"
#include "src32/wnx/views/tests/staff/StaffDrawingSong.h"

namespace
{
class StaffMarks : public StaffDrawingSong
{
protected:
    StaffMarks() : StaffDrawingSong(1400, 460) {}
    CEvent Chord(long time, const char* name, std::initializer_list<std::pair<int, int>> fretFinger)
    {
        CEvent chord(CEvent::Chord, name);
        chord.SetTime(time);
        if (fretFinger.size())
        {
            EXPECT_TRUE(chord.SetGridStringCount(static_cast<int>(fretFinger.size())));
            int i = 0;
            for (const auto& ff : fretFinger)
            {
                chord.SetFret(i, ff.first);
                chord.SetFinger(i, static_cast<CEvent::Finger>(ff.second));
                ++i;
            }
        }
        return chord;
    }
    // Ink in a band of rows between two page y values over the x range.
    bool InkIn(int x1, int x2, int y1, int y2) const
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (picture.Ink(x - view.originX, y - view.originY))
                    return true;
        return false;
    }

};

TEST_F(StaffMarks, GridBaseFretsFollowTheFingeredFrets)
{
    EXPECT_EQ(0, ChordGridBaseFret(Chord(0, "C", {{-1, -1}, {3, 3}, {2, 2}, {0, 0}, {1, 1}, {0, 0}})));
    EXPECT_EQ(4, ChordGridBaseFret(Chord(0, "X", {{5, 1}, {7, 3}, {7, 4}, {6, 2}, {5, 1}, {5, 1}})));
    EXPECT_EQ(0, ChordGridBaseFret(Chord(0, "E", {})));
}

TEST_F(StaffMarks, APageWithLyricsChordsDynamicsHairpinsAndPedal)
{
    view.settings.showPedalEvents = true;
    view.settings.showChordGrids = true;
    ShowTrack(1);
    Hallelujah(1);
    // "jah" held over three notes: an extender to the third one's head.
    Note(1, Tick(2, 1), 67, 480);
    Note(1, Tick(2, 2), 65, 480);
    Note(1, Tick(2, 3), 64, 960);
    Text(1, CEvent::Lyric, Tick(3, 3), "far-");
    Note(1, Tick(3, 3), 62, 480);
    Text(1, CEvent::Lyric, Tick(5, 1), "a-");
    Text(1, CEvent::Lyric, Tick(5, 2), "way");
    Note(1, Tick(5, 1), 60, 480);
    Note(1, Tick(5, 2), 60, 480);
    AddEvent(1, Chord(Tick(1), "C", {{-1, -1}, {3, 3}, {2, 2}, {0, 0}, {1, 1}, {0, 0}}));
    AddEvent(1, Chord(Tick(2), "Bb", {{6, 1}, {8, 3}, {8, 4}, {7, 2}, {6, 1}, {6, 1}}));
    AddEvent(1, Chord(Tick(3), "C#m7[ninth]", {}));
    Text(1, CEvent::Expression, Tick(1), "mf");
    Text(1, CEvent::Expression, Tick(3), "cresc.-");
    Text(1, CEvent::Expression, Tick(5), "f");
    Hairpin(1, Tick(2), 2 * 480, true);
    for (int m = 1; m <= 4; ++m)
        Pedal(1, Tick(m), Tick(m, 4));
    ASSERT_EQ(StaffLayoutWholePage, Layout(1, picture.width() - 20));
    StaffRenderOptions options;
    options.lineX = view.originX;
    options.lineWidth = picture.width() - 4;
    DrawStaffPage(picture.dc(), view, fonts, options);
    EXPECT_FALSE(picture.Save(L"staff-marks").empty());

    const StaffRecord& staff = view.page.staves[0];
    const int sp = view.staffSpace();
    // Rooms: grids above, lyrics, expressions and pedal below.
    EXPECT_EQ(9 * sp, staff.spaceAbove);
    EXPECT_EQ(8 * sp, staff.spaceBelow);
    // Each chord stands above the staff at its time.
    for (int m = 1; m <= 3; ++m)
    {
        const int x = MarkX(view, view.page.measures[m], 0);
        EXPECT_TRUE(InkIn(x - sp, x + sp, staff.upperMarkY - 8 * sp, staff.upperMarkY - 1)) << m;
    }
    // The extender of "jah" reaches the third note of measure 2.
    const int third = ExtenderEndX(view, 2, 0, 0xFFFF);
    EXPECT_EQ(SlotPositionX(view.page.measures[2], 16, 32), third);
    // Pedal marks under the staff at each measure's start.
    const int pedalY = staff.lowerMarkY + sp / 2 + view.metrics.pedal.height;
    for (int m = 1; m <= 4; ++m)
    {
        const int x = MarkX(view, view.page.measures[m], 0);
        EXPECT_TRUE(InkIn(x - sp, x + sp, pedalY - view.metrics.pedal.height, pedalY)) << m;
    }
}
} // namespace
