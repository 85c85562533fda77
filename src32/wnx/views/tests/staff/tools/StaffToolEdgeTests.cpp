// The staff pane's tools held past the pane's edge: past the left or right
// edge the view moves a beat a move, past the top or bottom a staff, so that
// a select drag, a rubber band and the draw tool reach notes and times off
// the first page, each change one undo step; Escape or a lost capture still
// ends such a drag without a change.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"
#include "src32/wnx/views/tests/staff/StaffPanePoints.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"
#include "tests/support/shots/WindowShot.h"

namespace
{

class StaffToolEdge : public StaffViewWindow
{
protected:
    void SetUp() override
    {
        StaffViewWindow::SetUp();
        m_keptOptions = DragDropOptions;
        DragDropOptions = DragDropOptionValues();
        DragDropOptions.notLoaded = false;
        DragDropOptions.askEveryTime = 0;
        // C E G C in measure 1, a G at measure 13 and a C at measure 40.
        track = MakeTrack(0, {60, 64, 67, 72});
        stream = track->GetStreams()->GetAt(0);
        for (const auto& later : {std::pair<long, int>{12 * 1920L, 67}, {39 * 1920L, 72}})
        {
            CEvent note(CEvent::Note);
            note.SetTime(later.first);
            note.SetKey(later.second);
            note.SetVel(100);
            note.SetDur(480);
            stream->Append(note);
        }
        collecting.tracks = {track};
        view = Open();
        ASSERT_NE(nullptr, view);
        Refresh();
        ClearUndoHistory();
    }
    void TearDown() override
    {
        DragDropOptions = m_keptOptions;
        StaffViewWindow::TearDown();
    }

    void Refresh()
    {
        view->Relayout();
        ::UpdateWindow(view->Pane());
    }
    const StaffLayoutView& Page() const { return view->Layout(); }
    RECT Pane() const
    {
        RECT client = {};
        ::GetClientRect(view->Pane(), &client);
        return client;
    }
    // Pane point of the head of a note of the page.
    POINT Head(CStream* of, int index, int staff = 0) { return StaffPaneHead(Page(), of, index, staff); }
    int YOfKey(int key, int staff = 0) const { return StaffPaneKeyY(Page(), key, staff); }
    int XAt(int slot, int ticks) const { return StaffPaneSlotX(Page(), slot, ticks); }
    // The time under the pane's last column.
    long PageEnd() const
    {
        return StaffTimeAtX(Page(), view->HitQuery(Pane().right - 1, 0, false, false, false));
    }
    void Mouse(UINT message, int x, int y, UINT keys = 0)
    {
        ::SendMessageA(view->Pane(), message, keys, MAKELPARAM(x, y));
    }
    // Holds the pointer that many moves past an edge: right (1), left (-1),
    // below (2) or above (-2).
    void HoldPastTheEdge(int edge, int moves, POINT from)
    {
        const RECT pane = Pane();
        const int x = edge == 1 ? pane.right + 10 : edge == -1 ? -10 : from.x;
        const int y = edge == 2 ? pane.bottom + 10 : edge == -2 ? -10 : from.y;
        for (int i = 0; i < moves; ++i)
            Mouse(WM_MOUSEMOVE, x, y, MK_LBUTTON);
    }
    // "tick:key" of the notes of a track, in order.
    static std::string NotesOf(CTrack* of)
    {
        std::string text;
        CStreamPtrArray* streams = of->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
            {
                const CEvent e = streams->GetAt(s)->GetAt(i);
                if (e.GetType() == CEvent::Note)
                    text += (text.empty() ? "" : " ") + std::to_string(e.GetTime()) + ":" + std::to_string(e.GetKey());
            }
        return text;
    }

    CTrack* track = nullptr;
    CStream* stream = nullptr;
    CStaffView* view = nullptr;

private:
    DragDropOptionValues m_keptOptions;
};

// The select tool drags a note past the right or the left edge, then back
// into the pane onto a measure of the page the view has moved to, and lets
// go: the note lands there, off the page it started on, as one undo step.
TEST_F(StaffToolEdge, ASelectDragPastEitherEdgeMovesTheNoteOffTheFirstPage)
{
    view->SetTool(StaffToolSelect);
    const struct
    {
        const char* name;
        int startMeasure;
        int index; // of the note grabbed
        int edge, moves;
        long first; // the first shown time after the moves
        int slot, ticks;
        const char* notes;
    } cases[] = {
        {"right", 1, 1, 1, 40, 40 * 480L, 2, 480, "0:60 960:67 1440:72 21600:64 23040:67 74880:72"},
        {"left", 13, 4, -1, 16, 23040 - 16 * 480L, 2, 0, "0:60 960:67 1440:72 17280:67 21600:64 74880:72"},
    };
    for (const auto& c : cases)
    {
        ScrollStaffTime(view->GetHwnd(), StaffScrollTo, c.startMeasure);
        Refresh();
        const long pageStart = Page().firstTime, pageEnd = PageEnd();
        const int key = stream->GetAt(c.index).GetKey();
        const POINT head = Head(stream, c.index);
        Mouse(WM_LBUTTONDOWN, head.x, head.y, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, head.x + 4, head.y, MK_LBUTTON);
        HoldPastTheEdge(c.edge, c.moves, head);
        EXPECT_EQ(c.first, Page().firstTime) << c.name;
        EXPECT_EQ(view->Pane(), ::GetCapture()) << c.name;
        const int x = XAt(c.slot, c.ticks), y = YOfKey(key);
        Mouse(WM_MOUSEMOVE, x, y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x, y, 0);
        EXPECT_EQ(nullptr, ::GetCapture()) << c.name;
        EXPECT_EQ(c.notes, NotesOf(track)) << c.name;
        const long moved = c.edge > 0 ? 21600 : 17280;
        EXPECT_TRUE(moved > pageEnd || moved < pageStart) << c.name;
        EXPECT_EQ(1, GetUndoActionCount()) << c.name;
        ClearUndoHistory();
    }
}

// A rubber band from the first measure held past the right edge ends at the
// time under the edge the view has moved to: it takes in the G of measure
// 13 and leaves the C of measure 40.
TEST_F(StaffToolEdge, ABandPastTheRightEdgeTakesInNotesOffTheFirstPage)
{
    view->SetTool(StaffToolSelect);
    const long pageEnd = PageEnd();
    ASSERT_LT(pageEnd, 23040);
    const StaffRecord& staff = Page().page.staves[0];
    const int sp = Page().staffSpace();
    const int bottom = staff.lowerMarkY + sp - Page().originY;
    ASSERT_LT(bottom, Pane().bottom);
    Mouse(WM_LBUTTONDOWN, XAt(1, 0) - Page().headWidth(), 0, MK_LBUTTON);
    const POINT low = {XAt(1, 960), bottom};
    Mouse(WM_MOUSEMOVE, low.x, low.y, MK_LBUTTON);
    HoldPastTheEdge(1, 40, low);
    EXPECT_EQ(40 * 480L, Page().firstTime);
    EXPECT_GT(PageEnd(), 23040);
    Mouse(WM_LBUTTONUP, Pane().right + 10, bottom, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_NE(nullptr, selection);
    for (int i = 0; i < stream->GetLength(); ++i)
        EXPECT_EQ(i < 5, selection->IsEventSelected(stream, i, 0, nullptr, nullptr) != 0) << i;
    EXPECT_EQ(0, GetUndoActionCount());
    // The view stays where the band took it, the G of measure 13 selected.
    ShowFrame();
    EXPECT_FALSE(vlwtest::SaveWindowShot(view->GetHwnd(), L"staff-band-past-the-edge").empty());
}

// Eight tracks do not fit the pane: the select and the draw tool take the E
// of the first track past the bottom edge, the view moves down to the last
// staff, and the note dropped there goes to the last track, one undo step.
TEST_F(StaffToolEdge, ADragPastTheBottomEdgeReachesTheStavesBelowThePane)
{
    std::vector<CTrack*> tracks;
    for (int number = 1; number <= 8; ++number)
        tracks.push_back(MakeTrack(number, {60, 64, 67}));
    collecting.tracks = {tracks.begin(), tracks.end()};
    view = Open();
    ASSERT_NE(nullptr, view);
    Refresh();
    ASSERT_EQ(8, Page().page.staffCount);
    ASSERT_GT(YOfKey(64, 7), Pane().bottom);
    const struct
    {
        StaffToolKind tool;
        int from; // the track whose E goes to the last track
        const char* last; // the last track's notes afterwards
    } cases[] = {
        {StaffToolSelect, 0, "0:60 480:64 480:64 960:67"},
        {StaffToolDraw, 1, "0:60 480:64 480:64 480:64 960:67"},
    };
    for (const auto& c : cases)
    {
        view->SetTool(c.tool);
        ScrollStaffRows(view->GetHwnd(), StaffScrollFirst, 0);
        Refresh();
        CStream* from = tracks[c.from]->GetStreams()->GetAt(0);
        const POINT e = Head(from, 1, c.from);
        Mouse(WM_LBUTTONDOWN, e.x, e.y, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, e.x + 4, e.y, MK_LBUTTON);
        HoldPastTheEdge(2, 10, e);
        EXPECT_EQ(7, Page().topStaff) << c.tool;
        EXPECT_EQ(view->Pane(), ::GetCapture()) << c.tool;
        const int y = YOfKey(64, 7);
        ASSERT_LT(y, Pane().bottom);
        Mouse(WM_MOUSEMOVE, e.x, y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, e.x, y, 0);
        EXPECT_EQ(nullptr, ::GetCapture()) << c.tool;
        EXPECT_EQ("0:60 960:67", NotesOf(tracks[c.from])) << c.tool;
        EXPECT_EQ(c.last, NotesOf(tracks[7])) << c.tool;
        EXPECT_EQ(1, GetUndoActionCount()) << c.tool;
        ClearUndoHistory();
    }
}

// The draw tool held past the right edge and brought back onto a measure
// of the new page moves the note it grabbed there, or inserts its new note
// there: one undo step each, off the first page.
TEST_F(StaffToolEdge, ADrawDragPastTheRightEdgeMovesOrInsertsOffTheFirstPage)
{
    const long pageEnd = PageEnd();
    const struct
    {
        const char* name;
        bool grab; // on the E, else on an empty place of measure 2
        int key;
        long ticks; // into the second measure of the new page
        const char* notes;
    } cases[] = {
        {"grab", true, 64, 480, "0:60 960:67 1440:72 21600:64 23040:67 74880:72"},
        {"insert", false, 71, 960, "0:60 960:67 1440:72 21600:64 22080:71 23040:67 74880:72"},
    };
    for (const auto& c : cases)
    {
        ScrollStaffTime(view->GetHwnd(), StaffScrollFirst, 0);
        Refresh();
        const POINT press = c.grab ? Head(stream, 1) : POINT{XAt(2, 0), YOfKey(c.key)};
        Mouse(WM_LBUTTONDOWN, press.x, press.y, MK_LBUTTON);
        HoldPastTheEdge(1, 40, press);
        EXPECT_EQ(40 * 480L, Page().firstTime) << c.name;
        EXPECT_EQ(view->Pane(), ::GetCapture()) << c.name;
        const int x = XAt(2, c.ticks), y = YOfKey(c.key);
        Mouse(WM_MOUSEMOVE, x, y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x, y, 0);
        EXPECT_EQ(nullptr, ::GetCapture()) << c.name;
        EXPECT_EQ(c.notes, NotesOf(track)) << c.name;
        EXPECT_GT(21600, pageEnd);
        EXPECT_EQ(1, GetUndoActionCount()) << c.name;
        ClearUndoHistory();
    }
}

// Escape, or the capture taken by another window, ends a drag held past the
// edge: the song and the history stay as they were, and the view stays
// where the drag took it.
TEST_F(StaffToolEdge, EscapeOrALostCaptureEndsADragPastTheEdgeUnchanged)
{
    const std::string before = NotesOf(track);
    const struct
    {
        const char* name;
        StaffToolKind tool;
        bool onNote;
        bool escape; // else another window takes the mouse
    } cases[] = {
        {"select drag", StaffToolSelect, true, true},  {"band", StaffToolSelect, false, false},
        {"draw grab", StaffToolDraw, true, false},     {"draw insert", StaffToolDraw, false, true},
        {"scrub", StaffToolScrub, false, true},
    };
    for (const auto& c : cases)
    {
        view->SetTool(c.tool);
        ScrollStaffTime(view->GetHwnd(), StaffScrollFirst, 0);
        Refresh();
        const POINT press = c.onNote ? Head(stream, 1) : POINT{XAt(2, 0), YOfKey(71)};
        Mouse(WM_LBUTTONDOWN, press.x, press.y, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, press.x + 4, press.y, MK_LBUTTON);
        HoldPastTheEdge(1, 8, press);
        EXPECT_EQ(8 * 480L, Page().firstTime) << c.name;
        if (c.escape)
            ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
        else
        {
            ::SetCapture(collecting.window);
            ::ReleaseCapture();
        }
        EXPECT_EQ(nullptr, ::GetCapture()) << c.name;
        // A stray move after the end changes nothing either.
        Mouse(WM_MOUSEMOVE, Pane().right + 10, press.y, 0);
        EXPECT_EQ(8 * 480L, Page().firstTime) << c.name;
        EXPECT_EQ(before, NotesOf(track)) << c.name;
        EXPECT_EQ(0, GetUndoActionCount()) << c.name;
        EXPECT_FALSE(view->Entry().scrubbing) << c.name;
        if (c.tool == StaffToolSelect)
        {
            EXPECT_EQ(CStaffToolSelect::Idle, static_cast<CStaffToolSelect*>(view->Tool())->DragState()) << c.name;
        }
    }
}

} // namespace
