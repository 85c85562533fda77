// The hit test on a page laid out without a window, its lanes placed as
// painting places them: each note head answers with its own stream index,
// a point on the lower staff of a split pair answers with that staff, and
// the steps of points far off the staff stay inside the page's step range.
#include <string>

#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"

namespace
{

struct PanePoint
{
    int x, y;
};

class StaffHitPlaces : public StaffEngineSong
{
protected:
    enum
    {
        Width = 900,
        Height = 600,
    };

    // Lays out the page and puts the lanes where painting puts them for
    // these notes: the lanes below start under the lowest head (middle C
    // on its ledger line in the treble staff).
    void LayOut()
    {
        ASSERT_EQ(StaffLayoutWholePage, Layout(1, Width));
        const int sp = view.staffSpace();
        for (int s = 0; s < view.page.staffCount; ++s)
        {
            StaffRecord& st = view.page.staves[s];
            st.upperMarkY = st.topLineY - sp;
            st.lowerMarkY = st.topLineY + 6 * sp;
        }
    }
    StaffHitQuery Query(int x, int y) const
    {
        StaffHitQuery q;
        q.x = x;
        q.y = y;
        q.paneWidth = Width;
        q.paneHeight = Height;
        q.findElements = true;
        return q;
    }
    // The centre of the head of the note at index of track 1's stream.
    PanePoint Head(int index, int staff = 0)
    {
        StaffNoteSearch search{};
        search.slot = 1;
        search.staff = staff;
        search.stream = Stream(1);
        search.index = index;
        search.headLeft = -1000000;
        EXPECT_TRUE(FindNoteOnPage(view, search)) << index;
        StaffRect r{};
        NoteHeadRect(view, search.slotX, search.noteCopy, search.slotCopy.length, view.page.staves[staff], &r);
        return {(r.left + r.right) / 2 - view.originX, (r.top + r.bottom) / 2 - view.originY};
    }
};

TEST_F(StaffHitPlaces, EachHeadAnswersWithItsOwnNote)
{
    ShowTrack(1);
    const int keys[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i)
        Note(1, Tick(1, i + 1), keys[i], 480);
    LayOut();
    for (int i = 0; i < 4; ++i)
    {
        const PanePoint p = Head(i);
        StaffHit hit;
        EXPECT_EQ(HitNote, HitTestStaff(view, Query(p.x, p.y), hit)) << i;
        EXPECT_EQ(Stream(1), hit.note.stream) << i;
        EXPECT_EQ(i, hit.note.index) << i;
        EXPECT_EQ(keys[i], hit.event.GetKey()) << i;
        EXPECT_EQ(Tick(1, i + 1), hit.event.GetTime()) << i;
        // Without the element search the same point is the note's place.
        StaffHitQuery place = Query(p.x, p.y);
        place.findElements = false;
        EXPECT_EQ(HitStaff, HitTestStaff(view, place, hit)) << i;
        EXPECT_EQ(nullptr, hit.note.stream) << i;
        EXPECT_EQ(keys[i], hit.event.GetKey()) << i;
    }
}

TEST_F(StaffHitPlaces, TheLowerStaffOfASplitPairAnswersForItsKeys)
{
    ShowTrack(1, ClefTreble, 60);
    Note(1, Tick(1, 1), 72, 480);
    Note(1, Tick(1, 2), 48, 480);
    LayOut();
    ASSERT_EQ(2, view.page.staffCount);
    const PanePoint low = Head(1, 1);
    StaffHit hit;
    EXPECT_EQ(HitNote, HitTestStaff(view, Query(low.x, low.y), hit));
    EXPECT_EQ(1, hit.staff);
    EXPECT_EQ(1, hit.note.index);
    const PanePoint high = Head(0, 0);
    EXPECT_EQ(HitNote, HitTestStaff(view, Query(high.x, high.y), hit));
    EXPECT_EQ(0, hit.staff);
    EXPECT_EQ(0, hit.note.index);
}

TEST_F(StaffHitPlaces, StepsFarOffTheStaffStayInTheRange)
{
    ShowTrack(1);
    Note(1, Tick(1, 1), 60, 480);
    LayOut();
    const StaffRecord& st = view.page.staves[0];
    const int sp = view.staffSpace();
    const int x = Head(0).x + 3 * view.headWidth();
    struct Case
    {
        const char* name;
        int step;
        bool findElements;
        StaffHitKind kind;
        int expectedStep, key; // -1: not checked
    } cases[] = {
        {"far above", StaffMaxSteps + 10, false, HitBadPitch, StaffHighestStep, 127},
        {"far below", -20, false, HitBadPitch, StaffLowestStep, -1},
        // A place answers with the step of its key: the highest key's.
        {"the top step", StaffHighestStep, false, HitStaff, -1, 127},
        {"the bottom step", StaffLowestStep, false, HitStaff, StaffLowestStep, 0},
    };
    for (const Case& c : cases)
    {
        // A page scrolled and tall enough to hold every step.
        view.originY = StaffStepY(st, StaffMaxSteps + 12, sp);
        StaffHitQuery q = Query(x, StaffStepY(st, c.step, sp) - view.originY);
        q.paneHeight = StaffStepY(st, -24, sp) - view.originY;
        q.findElements = c.findElements;
        StaffHit hit;
        EXPECT_EQ(c.kind, HitTestStaff(view, q, hit)) << c.name;
        if (c.expectedStep >= 0)
        {
            EXPECT_EQ(c.expectedStep, hit.note.step) << c.name;
        }
        if (c.key >= 0)
        {
            EXPECT_EQ(c.key, hit.event.GetKey()) << c.name;
        }
        EXPECT_GE(hit.event.GetKey(), 0) << c.name;
        EXPECT_LE(hit.event.GetKey(), 127) << c.name;
    }
    view.originY = 0;
}

} // namespace
