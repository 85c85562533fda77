// The hit test over a page that was laid out and painted (painting places
// the lanes): every answer kind at points worked out from the page model,
// with the time, key and element each answer carries.
#include <string>

#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"
#include "src32/wnx/views/tests/staff/StaffDrawingSong.h"
#include "src32/wnx/views/tests/staff/StaffPanePoints.h"

namespace
{

class StaffHitTest : public StaffDrawingSong
{
protected:
    StaffHitTest() : StaffDrawingSong(900, 500) {}

    void SetUp() override
    {
        StaffDrawingSong::SetUp();
        view.settings.showPedalEvents = true;
        ShowTrack(1);
        Note(1, Tick(1, 1), 64, 480);  // E, with the lyric "la"
        Note(1, Tick(1, 2), 67, 480);  // G, under the chord "G"
        Note(1, Tick(1, 3), 72, 480);  // C, with a pedal press
        Note(1, Tick(1, 4), 65, 960);  // F, tied into measure 2
        Text(1, CEvent::Lyric, Tick(1, 1), "la");
        CEvent chord(CEvent::Chord, "G");
        chord.SetTime(Tick(1, 2));
        AddEvent(1, chord);
        CEvent pedal(CEvent::Control, 64, 127);
        pedal.SetTime(Tick(1, 3));
        AddEvent(1, pedal);
        Text(1, CEvent::Expression, Tick(2, 3), "p");
        CEvent hairpin(CEvent::Hairpin);
        hairpin.SetTime(Tick(3, 1));
        hairpin.SetDur(480);
        AddEvent(1, hairpin);
        ASSERT_EQ(StaffLayoutWholePage, Layout(1, picture.width()));
        StaffRenderOptions options;
        options.lineWidth = picture.width() - 4;
        DrawStaffPage(picture.dc(), view, fonts, options);
        picture.Save(L"staff-hittest-page");
        // The pane scrolled so that the chord lane above the staff lies in it.
        view.originY = -100;
    }

    const StaffRecord& Staff() const { return view.page.staves[0]; }
    int Space() const { return view.staffSpace(); }
    // The pane x of a tick offset in a measure slot (the head centre).
    int XAt(int slot, int ticks) const { return StaffPaneSlotX(view, slot, ticks); }
    // The centre of the first head of the event at index in track 1's stream.
    POINT Head(int index, int slot = 1) const
    {
        return StaffPaneHead(view, const_cast<StaffHitTest*>(this)->Stream(1), index, 0, slot);
    }
    int YOfKey(int key) const { return StaffPaneKeyY(view, key); }
    int IndexOf(CEvent::Type type)
    {
        CStream* s = Stream(1);
        for (int i = 0; i < s->GetLength(); ++i)
            if (s->GetAt(i).GetType() == type)
                return i;
        return -1;
    }

    StaffHitQuery Query(int x, int y) const
    {
        StaffHitQuery q;
        q.x = x;
        q.y = y;
        q.paneWidth = picture.width();
        q.paneHeight = picture.height();
        q.findElements = true;
        return q;
    }
};

struct HitCase
{
    const char* name;
    int x, y;
    int insertKind;
    bool findElements;
    StaffHitKind kind;
    int index; // the element's stream index, -1 for a position
    long time; // -1: not checked
    int key;   // -1: not checked
};

TEST_F(StaffHitTest, EveryKindAtItsPlaceOnAPaintedPage)
{
    const int sp = Space();
    const StaffRecord& st = Staff();
    const int noteE = 0, noteG = 2, noteF = 6; // stream order: notes and marks by time
    CStream* s = Stream(1);
    ASSERT_EQ(CEvent::Note, s->GetAt(noteE).GetType());
    ASSERT_EQ(CEvent::Lyric, s->GetAt(1).GetType());
    ASSERT_EQ(CEvent::Note, s->GetAt(noteG).GetType());
    ASSERT_EQ(CEvent::Chord, s->GetAt(3).GetType());
    ASSERT_EQ(CEvent::Note, s->GetAt(4).GetType());
    ASSERT_EQ(CEvent::Control, s->GetAt(5).GetType());
    ASSERT_EQ(67, s->GetAt(noteG).GetKey());
    const int lyric = IndexOf(CEvent::Lyric), chord = IndexOf(CEvent::Chord), pedal = IndexOf(CEvent::Control);
    const int expression = IndexOf(CEvent::Expression), hairpin = IndexOf(CEvent::Hairpin);
    ASSERT_EQ(65, s->GetAt(noteF).GetKey());
    const POINT e = Head(noteE), g = Head(noteG);
    POINT tied = Head(noteF, 2);
    const int lyricY = st.lowerMarkY + sp - view.originY;
    const int chordY = st.upperMarkY - 2 * sp - view.originY;
    const int exprY = st.lowerMarkY + 3 * sp - view.originY;
    const int pedalY = st.lowerMarkY + 2 * sp + sp / 3 - view.originY;
    const int emptyX = XAt(2, 3 * view.ppq / 2); // beat 2.5 of measure 2
    const HitCase cases[] = {
        {"note head", e.x, e.y, 0, true, HitNote, noteE, Tick(1, 1), 64},
        {"second note", g.x + 1, g.y, 0, true, HitNote, noteG, Tick(1, 2), 67},
        {"tied continuation", tied.x, tied.y, 0, true, HitTiedNote, noteF, -1, 65},
        {"lyric", XAt(1, 0), lyricY, 0, true, HitLyric, lyric, Tick(1, 1), -1},
        {"chord symbol", XAt(1, 480), chordY, 0, true, HitChord, chord, Tick(1, 2), -1},
        {"expression", XAt(2, 960), exprY, 0, true, HitExpression, expression, Tick(2, 3), -1},
        {"hairpin", XAt(3, 120), exprY, 0, true, HitHairpin, hairpin, Tick(3, 1), -1},
        {"pedal", XAt(1, 960), pedalY, 0, true, HitPedal, pedal, Tick(1, 3), -1},
        {"empty staff place", emptyX, YOfKey(71), 0, true, HitStaff, -1, Tick(2, 2, 240), 71},
        {"note place is a place without element search", e.x, e.y, 17, false, HitStaff, -1, Tick(1, 1), 64},
        {"lyric place under a note", g.x, lyricY, InsertLyric, false, HitLyricSpot, noteG, Tick(1, 2), 67},
        {"lyric button off the lyric lane", emptyX, YOfKey(71), InsertLyric, false, HitNone, -1, -1, -1},
        {"chord place", emptyX, chordY, InsertChord, false, HitChordSpot, -1, Tick(2, 2, 240), -1},
        {"expression place", emptyX, exprY, InsertExpression, false, HitExpressionSpot, -1, -1, -1},
        {"hairpin place", emptyX, exprY, InsertHairpin, false, HitHairpinSpot, -1, -1, -1},
        {"pedal place", emptyX, pedalY, InsertPedal, false, HitPedalSpot, -1, -1, -1},
        {"chord button off its lane", emptyX, YOfKey(71), InsertChord, false, HitNone, -1, -1, -1},
        {"left of the first measure", view.page.measures[1].x - 3 * view.headWidth() - view.originX, YOfKey(71), 0, true, HitLeft,
         -1, Tick(1), 71},
        {"right of the pane", picture.width(), YOfKey(71), 0, true, HitRight, -1, -1, -1},
        {"left of the pane", -1, YOfKey(71), 0, true, HitLeft, -1, -1, -1},
        {"below the pane", emptyX, picture.height(), 0, true, HitNone, -1, -1, -1},
        {"far below the staff", emptyX, StaffStepY(st, -3, sp) - view.originY, 0, false, HitBadPitch, -1, -1, -1},
    };
    for (const HitCase& hc : cases)
    {
        StaffHitQuery q = Query(hc.x, hc.y);
        q.snap = true; // a sixteenth grid: positions fall on exact ticks
        q.snapTicks = 120;
        q.snapEnabled = true;
        q.insertKind = hc.insertKind;
        q.findElements = hc.findElements;
        StaffHit hit;
        EXPECT_EQ(hc.kind, HitTestStaff(view, q, hit)) << hc.name;
        if (hc.index >= 0)
        {
            EXPECT_EQ(s, hit.note.stream) << hc.name;
            EXPECT_EQ(hc.index, hit.note.index) << hc.name;
        }
        else if (hc.kind == HitStaff)
        {
            EXPECT_EQ(nullptr, hit.note.stream) << hc.name;
        }
        if (hc.time >= 0)
        {
            EXPECT_EQ(hc.time, hit.event.GetTime()) << hc.name;
        }
        if (hc.key >= 0)
        {
            EXPECT_EQ(hc.key, hit.event.GetKey()) << hc.name;
        }
    }
}

TEST_F(StaffHitTest, StepsStayInsideTheRangeThePageHolds)
{
    // Far above the staff: the highest step the page's step tables hold,
    // and the highest key.
    view.originY = -2000;
    StaffHitQuery q = Query(XAt(2, 240), StaffStepY(Staff(), 90, Space()) - view.originY);
    q.paneHeight = 4000;
    StaffHit hit;
    EXPECT_EQ(HitBadPitch, HitTestStaff(view, q, hit));
    EXPECT_EQ(StaffHighestStep, hit.note.step);
    EXPECT_EQ(StaffMaxSteps - 1, hit.note.step);
    EXPECT_EQ(127, hit.event.GetKey());
    // Far below: step 0.
    q.y = StaffStepY(Staff(), -20, Space()) - view.originY;
    EXPECT_EQ(HitBadPitch, HitTestStaff(view, q, hit));
    EXPECT_EQ(0, hit.note.step);
    // The top step itself is a place, its key clamped to the highest key.
    q.y = StaffStepY(Staff(), StaffHighestStep, Space()) - view.originY;
    q.findElements = false;
    EXPECT_EQ(HitStaff, HitTestStaff(view, q, hit));
    EXPECT_EQ(127, hit.event.GetKey());
}

TEST_F(StaffHitTest, ChromaticPointsAndSnapping)
{
    const int t = (Space() + 4) >> 3;
    const int x = XAt(2, 720);
    struct Case
    {
        int key;
        int dy;
        bool chromatic;
        int expected;
    } cases[] = {
        {62, -t, true, 63},  // above the centre of D: D sharp
        {62, -t, false, 62}, // without chromatic resolution: the step's key
        {64, -t, true, 64},  // E to F is a semitone: nothing between
        {62, t, true, 61},   // below the centre of D: C sharp
    };
    for (const Case& c : cases)
    {
        StaffHitQuery q = Query(x, YOfKey(c.key) + c.dy);
        q.findElements = false;
        q.chromatic = c.chromatic;
        StaffHit hit;
        ASSERT_EQ(HitStaff, HitTestStaff(view, q, hit)) << c.key;
        EXPECT_EQ(c.expected, hit.event.GetKey()) << c.key << " " << c.dy;
        EXPECT_EQ(YOfKey(c.key), hit.pointY);
    }
    // An eighth-note grid: a point at tick 280 of a measure snaps to 240.
    StaffHitQuery q = Query(XAt(2, 280), YOfKey(71));
    q.findElements = false;
    q.snap = true;
    q.snapTicks = 240;
    q.snapEnabled = true;
    StaffHit hit;
    ASSERT_EQ(HitStaff, HitTestStaff(view, q, hit));
    EXPECT_EQ(Tick(2, 1, 240), hit.event.GetTime());
    EXPECT_EQ(XAt(2, 240), hit.pointX);
}

TEST(StaffGridPosition, TicksToGridUnits)
{
    struct Case
    {
        int ticks, resolution, grid, expected;
    } cases[] = {
        {0, 2, 32, 0},     {120, 2, 32, 2},  {240, 2, 32, 4},  {479, 2, 32, 8},
        {100, 1, 32, 0},   {240, 1, 32, 4},  {160, 2, 48, 4},  {320, 2, 48, 8},
        {1920, 3, 32, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GridPosition(c.ticks, 480, c.resolution, c.grid))
            << c.ticks << " r" << c.resolution << " g" << c.grid;
}
} // namespace
