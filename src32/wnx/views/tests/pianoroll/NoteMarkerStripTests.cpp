// The marker strip of the piano roll's ruler: Ctrl+click adds a marker at
// the snapped point through the marker dialog, dragging a flag moves its
// marker by whole grid steps, Ctrl+drag copies it, Delete removes the marker
// under the pointer, the right button edits it, and a click between flags
// selects the span up to the next marker (Thru one tick before it).
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/maps/MarkerMap.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"

namespace {

// A quarter note is 120 pixels at zoom 100; the grid is a sixteenth (30).
class NoteMarkerStrip : public NoteViewFixture
{
protected:
    void SetUp() override
    {
        NoteViewFixture::SetUp();
        Markers()->Add(CMarker(960, 0, "Verse"));
        Markers()->Add(CMarker(1920, 0, "Chorus"));
        m_view = Open();
        ASSERT_NE(nullptr, m_view);
        m_view->m_tickLeft = 0;
        m_view->m_nZoomTime = 100;
        m_ruler = m_view->m_hwndRuler;
    }
    static CMarkerMap* Markers() { return CurrentSeq->GetMarkerMap(); }
    static long TickOf(int index) { return Markers()->GetTickTime(Markers()->GetAt(index)); }
    int X(long tick) const { return m_view->TickToX(tick); }
    void Drag(int from, int to, UINT keys)
    {
        Mouse(m_ruler, WM_LBUTTONDOWN, from, kStripY, MK_LBUTTON | keys);
        Mouse(m_ruler, WM_MOUSEMOVE, (from + to) / 2, kStripY, MK_LBUTTON | keys);
        Mouse(m_ruler, WM_MOUSEMOVE, to, kStripY, MK_LBUTTON | keys);
        Mouse(m_ruler, WM_LBUTTONUP, to, kStripY, keys);
    }
    static DialogScript NamingDialog(const char* name)
    {
        return DialogScript({{"Marker", [name](HWND dialog) {
                                  ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, name);
                                  ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                              }}});
    }

    static const int kStripY = 28; // inside the strip of a 16-pixel line
    CNoteView* m_view = nullptr;
    HWND m_ruler = nullptr;
};

TEST_F(NoteMarkerStrip, CtrlClickAddsANamedMarkerAtTheSnappedPoint)
{
    const int before = GetUndoActionCount();
    DialogScript script = NamingDialog("Bridge");
    const int x = X(2400) + 7; // snaps back to 2400
    Mouse(m_ruler, WM_LBUTTONDOWN, x, kStripY, MK_LBUTTON | MK_CONTROL);
    Mouse(m_ruler, WM_LBUTTONUP, x, kStripY, MK_CONTROL);
    EXPECT_EQ(1u, script.Done());
    ASSERT_EQ(3, Markers()->GetLength());
    EXPECT_EQ(2400, TickOf(2));
    EXPECT_STREQ("Bridge", Markers()->GetAt(2).GetName());
    EXPECT_EQ(before + 1, GetUndoActionCount());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(NoteMarkerStrip, DraggingAFlagMovesItsMarkerByGridStepsWithoutADialog)
{
    const int before = GetUndoActionCount();
    Drag(X(960) + 3, X(960) + 3 + 62, 0); // two grid steps and a little
    ASSERT_EQ(2, Markers()->GetLength());
    EXPECT_EQ(960 + 240, TickOf(0));
    EXPECT_STREQ("Verse", Markers()->GetAt(0).GetName());
    EXPECT_EQ(before + 1, GetUndoActionCount());
}

TEST_F(NoteMarkerStrip, APlainClickOnAFlagChangesNothing)
{
    const int before = GetUndoActionCount();
    Drag(X(1920) + 3, X(1920) + 4, 0);
    EXPECT_EQ(2, Markers()->GetLength());
    EXPECT_EQ(1920, TickOf(1));
    EXPECT_EQ(before, GetUndoActionCount());
}

TEST_F(NoteMarkerStrip, CtrlDragCopiesTheMarker)
{
    DialogScript script = NamingDialog("Chorus 2");
    Drag(X(1920) + 3, X(2160) + 3, MK_CONTROL);
    EXPECT_EQ(1u, script.Done());
    ASSERT_EQ(3, Markers()->GetLength());
    EXPECT_EQ(1920, TickOf(1));
    EXPECT_EQ(2160, TickOf(2));
    EXPECT_STREQ("Chorus 2", Markers()->GetAt(2).GetName());
}

TEST_F(NoteMarkerStrip, EscapeDuringADragLeavesTheMarker)
{
    Mouse(m_ruler, WM_LBUTTONDOWN, X(960) + 3, kStripY, MK_LBUTTON);
    Mouse(m_ruler, WM_MOUSEMOVE, X(1440), kStripY, MK_LBUTTON);
    ::SendMessageA(m_ruler, WM_KEYDOWN, VK_ESCAPE, 0);
    Mouse(m_ruler, WM_LBUTTONUP, X(1440), kStripY, 0);
    EXPECT_EQ(960, TickOf(0));
    EXPECT_EQ(0, m_view->m_nMarkerDragState);
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(NoteMarkerStrip, DeleteRemovesTheMarkerUnderThePointer)
{
    POINT p = {X(1920) + 4, kStripY};
    ::ClientToScreen(m_ruler, &p);
    if (!::SetCursorPos(p.x, p.y))
        GTEST_SKIP() << "the pointer cannot be placed here";
    POINT at = {};
    ::GetCursorPos(&at);
    if (at.x != p.x || at.y != p.y)
        GTEST_SKIP() << "the pointer cannot be placed here";
    const int before = GetUndoActionCount();
    ::SendMessageA(m_ruler, WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(1, Markers()->GetLength());
    EXPECT_STREQ("Verse", Markers()->GetAt(0).GetName());
    EXPECT_EQ(before + 1, GetUndoActionCount());
}

// A press on a flag gives the ruler the keyboard focus; from then on only
// Ctrl, Escape and Delete act there, and the view's own keys (its
// scrolling keys) do nothing until the focus moves on.
TEST_F(NoteMarkerStrip, TheRulerSwallowsTheViewsKeysWhileItHasTheFocus)
{
    ::ShowWindow(m_frame, SW_SHOWNORMAL);
    m_view->m_tickLeft = 480;
    Drag(X(960) + 3, X(960) + 3, 0);
    ASSERT_EQ(m_ruler, ::GetFocus());
    const int topKey = m_view->m_nTopKey;
    const int steps = GetUndoActionCount();
    for (WPARAM key : {VK_DOWN, VK_NEXT, VK_HOME, VK_LEFT, VK_RIGHT})
    {
        ::SendMessageA(m_ruler, WM_KEYDOWN, key, 0);
        ::SendMessageA(m_ruler, WM_KEYUP, key, 0);
        EXPECT_EQ(topKey, m_view->m_nTopKey) << key;
        EXPECT_EQ(480, m_view->m_tickLeft) << key;
    }
    EXPECT_EQ(steps, GetUndoActionCount());
    EXPECT_EQ(2, Markers()->GetLength());
}

TEST_F(NoteMarkerStrip, TheRightButtonEditsTheMarkerOfTheFlag)
{
    DialogScript script = NamingDialog("First Verse");
    Mouse(m_ruler, WM_RBUTTONDOWN, X(960) + 3, kStripY, MK_RBUTTON);
    EXPECT_EQ(1u, script.Done());
    EXPECT_STREQ("First Verse", Markers()->GetAt(0).GetName());
    EXPECT_EQ(960, TickOf(0));
}

TEST_F(NoteMarkerStrip, AClickBetweenFlagsSelectsUpToTheNextMarker)
{
    struct Case
    {
        long tick;
        long from, thru;
    } cases[] = {
        {1200, 960, 1919}, // between the two markers
        {300, 0, 959},     // before the first: from the left edge
    };
    for (const Case& c : cases)
    {
        Mouse(m_ruler, WM_LBUTTONDOWN, X(c.tick), kStripY, MK_LBUTTON);
        Mouse(m_ruler, WM_LBUTTONUP, X(c.tick), kStripY, 0);
        CTrkEvtSelection* selection = GetAppSelection();
        ASSERT_NE(nullptr, selection);
        EXPECT_EQ(c.from, selection->GetFrom()) << c.tick;
        EXPECT_EQ(c.thru, selection->GetThru()) << c.tick;
        EXPECT_EQ(2, Markers()->GetLength());
    }
}

} // namespace
