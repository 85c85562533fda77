// The marker strip of the audio view's ruler, in samples: a flag is hit on
// its line and up to two characters right of it, dragging a flag moves its
// marker to the tick of the snapped drop sample in one undo step, Ctrl+drag
// copies it and Ctrl+click adds one through the marker dialog, a plain
// click on a flag and Escape mid-drag change nothing, a click between flags
// selects up to the next marker, the right button edits a marker, Delete
// removes the one under the pointer, and a capture taken away mid-drag ends
// the drag without a change.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"

namespace {

// A beat is 22050 samples, about 43 pixels at 512 samples a pixel; the
// snap is a beat.
class AudioMarkerStrip : public AudioToolFixture
{
protected:
    void SetUp() override
    {
        AudioToolFixture::SetUp();
        Markers()->Add(CMarker(960, 0, "Verse"));
        Markers()->Add(CMarker(1920, 0, "Chorus"));
        AddClip(0, 0, SineSamples(12 * Beat, 8000, 100), "One");
        m_view = OpenWithTool(false);
        ASSERT_NE(nullptr, m_view);
        SnapToBeats(m_view, true, false);
        m_ruler = m_view->m_ruler;
        ClearUndoHistory();
    }
    CMarkerMap* Markers() { return Song()->GetMarkerMap(); }
    long TickOf(int index) { return Markers()->GetTickTime(Markers()->GetAt(index)); }
    // The ruler x of a tick's sample.
    int X(long tick)
    {
        POINT p = {m_view->m_time.UnitToPixel(Song()->GetTempoMap()->Tick2Sample(tick, 44100)), 0};
        ::MapWindowPoints(m_view->m_wave, m_ruler, &p, 1);
        return p.x;
    }
    static int StripY() { return AudioViewLayout.stripHeight / 2; }
    void Press(int x, UINT keys) { Mouse(m_ruler, WM_LBUTTONDOWN, x, StripY(), MK_LBUTTON | keys); }
    void StripDrag(int from, int to, UINT keys)
    {
        Press(from, keys);
        Mouse(m_ruler, WM_MOUSEMOVE, (from + to) / 2, StripY(), MK_LBUTTON | keys);
        Mouse(m_ruler, WM_MOUSEMOVE, to, StripY(), MK_LBUTTON | keys);
        Mouse(m_ruler, WM_LBUTTONUP, to, StripY(), keys);
    }
    static DialogScript NamingDialog(const char* name)
    {
        return DialogScript({{"Marker", [name](HWND dialog) {
                                  ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, name);
                                  ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                              }}});
    }

    CAudioView* m_view = nullptr;
    HWND m_ruler = nullptr;
};

TEST_F(AudioMarkerStrip, AFlagIsHitOnItsLineAndUpToTwoCharactersRightOfIt)
{
    const int chars = AveCharWidth > 0 ? AveCharWidth : 7;
    struct Case
    {
        const char* name;
        int dx;
        int y;
        bool hit;
    } cases[] = {
        {"on the line", 0, StripY(), true},
        {"on the flag", chars, StripY(), true},
        {"two characters right, less a pixel", 2 * chars - 1, StripY(), true},
        {"left of the line", -3, StripY(), false},
        {"below the strip", chars, AudioViewLayout.stripHeight + 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, m_view->MarkerHitTest(X(1920) + c.dx, c.y)) << c.name;
}

TEST_F(AudioMarkerStrip, DraggingAFlagMovesItsMarkerToTheSnappedSampleInOneStep)
{
    // Dropped a little past the beat at tick 1440: the snap takes it back.
    StripDrag(X(960) + 3, X(1440) + 5, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(0, m_view->m_markerStripState);
    ASSERT_EQ(2, Markers()->GetLength());
    EXPECT_EQ(1440, TickOf(0));
    EXPECT_STREQ("Verse", Markers()->GetAt(0).GetName());
    EXPECT_EQ(1, GetUndoActionCount());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(960, TickOf(0));
}

TEST_F(AudioMarkerStrip, CtrlAddsOrCopiesThroughTheMarkerDialog)
{
    struct Case
    {
        const char* name;
        long from, to; // ticks of the press and the drop
        long added;
    } cases[] = {
        {"Ctrl+click on an empty place", 2400, 2400, 2400},
        {"Ctrl+drag of a flag", 1920, 2880, 2880},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Adding a marker makes the rows stale until the wave pane repaints
        // (the frame is hidden here: the rows are rebuilt as the paint
        // would).
        if (m_view->m_rowsStale)
        {
            ASSERT_TRUE(m_view->RebuildRows(-1));
            m_view->m_rowsStale = false;
        }
        const int before = Markers()->GetLength();
        DialogScript script = NamingDialog(c.name);
        StripDrag(X(c.from) + 3, X(c.to) + 3, MK_CONTROL);
        EXPECT_EQ(1u, script.Done());
        ASSERT_EQ(before + 1, Markers()->GetLength());
        const int added = Markers()->IndexForTime(c.added);
        ASSERT_LT(added, Markers()->GetLength());
        EXPECT_EQ(c.added, TickOf(added));
        EXPECT_STREQ(c.name, Markers()->GetAt(added).GetName());
        EXPECT_EQ(960, TickOf(0));
        EXPECT_EQ(1920, TickOf(1));
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

TEST_F(AudioMarkerStrip, APlainClickOnAFlagOrEscapeMidDragChangesNothing)
{
    StripDrag(X(1920) + 3, X(1920) + 4, 0);
    Press(X(960) + 3, 0);
    Mouse(m_ruler, WM_MOUSEMOVE, X(1440), StripY(), MK_LBUTTON);
    EXPECT_EQ(2, m_view->m_markerStripState);
    ::SendMessageA(m_ruler, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(0, m_view->m_markerStripState);
    EXPECT_EQ(-1, m_view->m_markerIndex);
    Mouse(m_ruler, WM_LBUTTONUP, X(1440), StripY(), 0);
    ASSERT_EQ(2, Markers()->GetLength());
    EXPECT_EQ(960, TickOf(0));
    EXPECT_EQ(1920, TickOf(1));
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(AudioMarkerStrip, ACaptureTakenAwayMidDragEndsItUnchanged)
{
    Press(X(960) + 3, 0);
    Mouse(m_ruler, WM_MOUSEMOVE, X(1440), StripY(), MK_LBUTTON);
    ASSERT_EQ(2, m_view->m_markerStripState);
    ::ReleaseCapture();
    EXPECT_EQ(0, m_view->m_markerStripState);
    EXPECT_EQ(-1, m_view->m_markerIndex);
    Mouse(m_ruler, WM_LBUTTONUP, X(1440), StripY(), 0);
    EXPECT_EQ(960, TickOf(0));
    EXPECT_EQ(0, GetUndoActionCount());
    // The strip takes the next press anew.
    StripDrag(X(960) + 3, X(1440) + 5, 0);
    EXPECT_EQ(1440, TickOf(0));
}

TEST_F(AudioMarkerStrip, AClickBetweenFlagsSelectsUpToTheNextMarker)
{
    struct Case
    {
        long tick;
        long from, thru;
    } cases[] = {
        {1200, 960, 1919}, // between the two markers
        {300, 0, 959},     // before the first: from the view's left edge
        {2400, 1920, std::max(1920L, Song()->GetEndTime() - 1)}, // after the last: to the song's end
    };
    for (const Case& c : cases)
    {
        Press(X(c.tick), 0);
        EXPECT_EQ(nullptr, ::GetCapture()) << c.tick;
        Mouse(m_ruler, WM_LBUTTONUP, X(c.tick), StripY(), 0);
        CTrkEvtSelection* selection = GetAppSelection();
        ASSERT_NE(nullptr, selection);
        EXPECT_EQ(c.from, selection->GetFrom()) << c.tick;
        EXPECT_EQ(c.thru, selection->GetThru()) << c.tick;
    }
    EXPECT_EQ(2, Markers()->GetLength());
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(AudioMarkerStrip, TheRightButtonEditsTheMarkerOfTheFlag)
{
    DialogScript script = NamingDialog("First Verse");
    Mouse(m_ruler, WM_RBUTTONDOWN, X(960) + 3, StripY(), MK_RBUTTON);
    EXPECT_EQ(1u, script.Done());
    EXPECT_STREQ("First Verse", Markers()->GetAt(0).GetName());
    EXPECT_EQ(960, TickOf(0));
    // Off a flag it only beeps.
    Mouse(m_ruler, WM_RBUTTONDOWN, X(1400), StripY(), MK_RBUTTON);
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(1, GetUndoActionCount());
}

TEST_F(AudioMarkerStrip, DeleteRemovesTheMarkerUnderThePointer)
{
    POINT p = {X(1920) + 4, StripY()};
    ::ClientToScreen(m_ruler, &p);
    if (!::SetCursorPos(p.x, p.y))
        GTEST_SKIP() << "the pointer cannot be placed here";
    POINT at = {};
    ::GetCursorPos(&at);
    if (at.x != p.x || at.y != p.y)
        GTEST_SKIP() << "the pointer cannot be placed here";
    ::SendMessageA(m_ruler, WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(1, Markers()->GetLength());
    EXPECT_STREQ("Verse", Markers()->GetAt(0).GetName());
    EXPECT_EQ(1, GetUndoActionCount());
}

} // namespace
