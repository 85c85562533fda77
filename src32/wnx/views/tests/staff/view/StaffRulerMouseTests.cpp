// The staff ruler's mouse: dragging a flag moves its marker as one undo
// step, Ctrl+drag copies it, a cancelled drag changes nothing, the right
// button edits the marker; below the strip a drag selects the time range of
// the shown tracks, a click sets Now, and the selection band drawn twice is
// gone. A drag past either edge of the ruler moves the view in time, so
// that the band and the marker reach times off the first page.
#include <gtest/gtest.h>

#include <algorithm>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"
#include "tests/support/shots/WindowShot.h"

namespace {

class StaffRulerMouse : public StaffViewWindow
{
protected:
    void SetUp() override
    {
        StaffViewWindow::SetUp();
        CMarkerMap* markers = Markers();
        ASSERT_NE(nullptr, markers);
        CMarker verse(0, 0, "Verse"), chorus(0, 0, "Chorus");
        markers->SetTickTime(verse, 480);
        markers->SetTickTime(chorus, 2400);
        ASSERT_TRUE(markers->Add(verse));
        ASSERT_TRUE(markers->Add(chorus));
        collecting.tracks = {MakeTrack(0, {60, 62, 64, 65, 67, 69, 71, 72})};
        m_view = Open();
        ASSERT_NE(nullptr, m_view);
        ::UpdateWindow(m_view->GetHwnd());
        m_ruler = m_view->Ruler();
        ClearUndoHistory();
    }
    CMarkerMap* Markers() { return Song()->GetMarkerMap(); }
    long TickOf(int index) { return Markers()->GetTickTime(Markers()->GetAt(index)); }
    int X(long tick)
    {
        RECT pane = {};
        ::GetClientRect(m_view->Pane(), &pane);
        return TimeToStaffX(m_view->Layout(), tick, pane.right) - m_view->Layout().originX;
    }
    void Mouse(UINT message, int x, int y, UINT keys)
    {
        ::SendMessageA(m_ruler, message, keys, MAKELPARAM(x, y));
    }
    void Drag(int y, int from, int to, UINT keys)
    {
        Mouse(WM_LBUTTONDOWN, from, y, MK_LBUTTON | keys);
        Mouse(WM_MOUSEMOVE, (from + to) / 2, y, MK_LBUTTON | keys);
        Mouse(WM_MOUSEMOVE, to, y, MK_LBUTTON | keys);
        Mouse(WM_LBUTTONUP, to, y, keys);
    }
    static DialogScript NamingDialog(const char* name)
    {
        return DialogScript({{"Marker", [name](HWND dialog) {
                                  ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, name);
                                  ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                              }}});
    }
    int Width()
    {
        RECT client = {};
        ::GetClientRect(m_ruler, &client);
        return client.right;
    }
    // The time under a ruler x, snapped as the view snaps.
    long TimeAt(int x)
    {
        return StaffTimeAtX(m_view->Layout(), m_view->HitQuery(x, 0, false, false, m_view->SnapOn()));
    }
    // Presses at x, then holds the pointer past the ruler's edge (left for a
    // negative steps) for that many mouse moves, and lets go there.
    void DragPastTheEdge(int y, int x, int steps, UINT keys)
    {
        const int beyond = steps < 0 ? -10 : Width() + 10;
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON | keys);
        for (int i = 0; i < std::abs(steps); ++i)
            Mouse(WM_MOUSEMOVE, beyond, y, MK_LBUTTON | keys);
        Mouse(WM_LBUTTONUP, beyond, y, keys);
    }
    int StripY() const { return StaffSizes.rulerMarkerHeight - 2; }
    int BandY() const { return StaffSizes.rulerHeight - 3; }

    CStaffView* m_view = nullptr;
    HWND m_ruler = nullptr;
};

TEST_F(StaffRulerMouse, DraggingAFlagMovesItsMarkerAsOneUndoStep)
{
    Drag(StripY(), X(480) + 2, X(1440), 0);
    ASSERT_EQ(2, Markers()->GetLength());
    EXPECT_EQ(1440, TickOf(0));
    EXPECT_STREQ("Verse", Markers()->GetAt(0).GetName());
    EXPECT_EQ(1, GetUndoActionCount());
    EXPECT_EQ(0, m_view->RulerDrag().state);
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(480, TickOf(0));
}

TEST_F(StaffRulerMouse, CtrlDragCopiesTheMarkerThroughTheDialog)
{
    DialogScript script = NamingDialog("Verse 2");
    Drag(StripY(), X(480) + 2, X(1440), MK_CONTROL);
    EXPECT_EQ(1u, script.Done());
    ASSERT_EQ(3, Markers()->GetLength());
    EXPECT_EQ(480, TickOf(0));
    EXPECT_EQ(1440, TickOf(1));
    EXPECT_STREQ("Verse 2", Markers()->GetAt(1).GetName());
    EXPECT_EQ(1, GetUndoActionCount());
}

// A plain click on a flag, and a drag ended by the view's cancel or delete
// code, leave the markers and the history as they were.
TEST_F(StaffRulerMouse, ClicksAndCancelledDragsChangeNothing)
{
    Drag(StripY(), X(2400) + 2, X(2400) + 3, 0);
    for (unsigned code : {0xFFFEu, 0xFFFFu})
    {
        Mouse(WM_LBUTTONDOWN, X(480) + 2, StripY(), MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, X(1440), StripY(), MK_LBUTTON);
        EXPECT_EQ(2, m_view->RulerDrag().state) << code;
        m_view->CancelStaffCapture(code);
        EXPECT_EQ(0, m_view->RulerDrag().state) << code;
        EXPECT_EQ(nullptr, ::GetCapture()) << code;
    }
    ::SendMessageA(m_ruler, WM_CANCELMODE, 0, 0);
    ASSERT_EQ(2, Markers()->GetLength());
    EXPECT_EQ(480, TickOf(0));
    EXPECT_EQ(2400, TickOf(1));
    EXPECT_EQ(0, GetUndoActionCount());
}

// Escape or Delete pressed in the view during a time drag ends it without
// a selection or a move of Now.
TEST_F(StaffRulerMouse, EscapeOrDeleteInTheViewCancelsATimeDrag)
{
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_NE(nullptr, selection);
    selection->SetTickRange(0, 479);
    for (int key : {VK_ESCAPE, VK_DELETE})
    {
        Mouse(WM_LBUTTONDOWN, X(960), BandY(), MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, X(1920), BandY(), MK_LBUTTON);
        ASSERT_EQ(m_ruler, ::GetCapture()) << key;
        ::SendMessageA(m_view->GetHwnd(), WM_KEYDOWN, static_cast<WPARAM>(key), 0);
        EXPECT_EQ(nullptr, ::GetCapture()) << key;
        EXPECT_EQ(0, selection->GetFrom()) << key;
        EXPECT_EQ(479, selection->GetThru()) << key;
        EXPECT_EQ(0, Song()->GetNow()) << key;
    }
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(StaffRulerMouse, TheRightButtonEditsTheMarkerOfTheFlag)
{
    DialogScript script = NamingDialog("First Verse");
    Mouse(WM_RBUTTONDOWN, X(480) + 2, StripY(), MK_RBUTTON);
    EXPECT_EQ(1u, script.Done());
    EXPECT_STREQ("First Verse", Markers()->GetAt(0).GetName());
    EXPECT_EQ(480, TickOf(0));
    EXPECT_EQ(1, GetUndoActionCount());
}

TEST_F(StaffRulerMouse, AClickBetweenFlagsSelectsUpToTheNextMarker)
{
    struct Case
    {
        long tick;
        long from, thru;
    } cases[] = {
        {1440, 480, 2399}, // between the two markers
        {240, 0, 479},     // before the first: from the first shown time
    };
    for (const Case& c : cases)
    {
        Mouse(WM_LBUTTONDOWN, X(c.tick), StripY(), MK_LBUTTON);
        Mouse(WM_LBUTTONUP, X(c.tick), StripY(), 0);
        CTrkEvtSelection* selection = GetAppSelection();
        ASSERT_NE(nullptr, selection);
        EXPECT_EQ(c.from, selection->GetFrom()) << c.tick;
        EXPECT_EQ(c.thru, selection->GetThru()) << c.tick;
        EXPECT_TRUE(selection->IsTrackSelected(0)) << c.tick;
        EXPECT_EQ(nullptr, ::GetCapture()) << c.tick;
    }
    EXPECT_EQ(2, Markers()->GetLength());
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(StaffRulerMouse, ATimeDragSelectsTheShownTracksAndAClickSetsNow)
{
    Drag(BandY(), X(960), X(1920), 0);
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_NE(nullptr, selection);
    EXPECT_EQ(960, selection->GetFrom());
    EXPECT_EQ(1919, selection->GetThru());
    EXPECT_TRUE(selection->IsTrackSelected(0));
    EXPECT_EQ(nullptr, ::GetCapture());

    Mouse(WM_LBUTTONDOWN, X(1440), BandY(), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, X(1440), BandY(), 0);
    EXPECT_EQ(1440, Song()->GetNow());
    EXPECT_EQ(960, selection->GetFrom());

    // Shift+click beyond the range grows it to the point.
    Mouse(WM_LBUTTONDOWN, X(2880), BandY(), MK_LBUTTON | MK_SHIFT);
    Mouse(WM_LBUTTONUP, X(2880), BandY(), MK_SHIFT);
    EXPECT_EQ(960, selection->GetFrom());
    EXPECT_EQ(2879, selection->GetThru());
    EXPECT_EQ(nullptr, ::GetCapture());
}

// The band covers the measure band down to the ruler's bottom; drawn again
// it is gone.
TEST_F(StaffRulerMouse, TheSelectionBandDrawnTwiceIsGone)
{
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_NE(nullptr, selection);
    selection->SetTickRange(960, 1919);
    RECT client = {};
    ::GetClientRect(m_ruler, &client);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::PatBlt(dc, 0, 0, client.right, client.bottom, WHITENESS);
    const int ch = std::max(LineHeight, 8);
    const int top = client.bottom - ::MulDiv(ch, 4, 10) - ch;
    const int x = (X(960) + X(1919)) / 2;
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);

    m_view->InvertRulerSelection(dc);
    EXPECT_EQ(black, ::GetPixel(dc, x, top));
    EXPECT_EQ(black, ::GetPixel(dc, x, client.bottom - 1));
    EXPECT_EQ(white, ::GetPixel(dc, x, top - 1));
    EXPECT_EQ(white, ::GetPixel(dc, X(960) - 2, client.bottom - 1));
    m_view->InvertRulerSelection(dc);
    EXPECT_EQ(white, ::GetPixel(dc, x, top));
    EXPECT_EQ(white, ::GetPixel(dc, x, client.bottom - 1));

    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

// Forty moves past the edge move the view forty beats; the band keeps its
// anchor and ends at the time under the edge the view has moved to.
TEST_F(StaffRulerMouse, ATimeDragPastEitherEdgeScrollsAndSelectsOffThePage)
{
    struct Case
    {
        int startMeasure;
        int steps;
    } cases[] = {{1, 40}, {13, -40}};
    for (const Case& c : cases)
    {
        ScrollStaffTime(m_view->GetHwnd(), StaffScrollTo, c.startMeasure);
        const long first = m_view->Layout().firstTime;
        const long anchor = first + 960;
        const long pageEnd = TimeAt(Width() - 1);
        DragPastTheEdge(BandY(), X(anchor), c.steps, 0);
        EXPECT_EQ(nullptr, ::GetCapture()) << c.startMeasure;
        const long edge = TimeAt(c.steps < 0 ? 0 : Width() - 1);
        CTrkEvtSelection* selection = GetAppSelection();
        ASSERT_NE(nullptr, selection);
        if (c.steps > 0)
        {
            EXPECT_EQ(first + 40 * 480, m_view->Layout().firstTime);
            EXPECT_GT(edge, pageEnd);
            EXPECT_EQ(anchor, selection->GetFrom());
            EXPECT_EQ(edge - 1, selection->GetThru());
            ShowFrame();
            EXPECT_FALSE(vlwtest::SaveWindowShot(m_view->GetHwnd(), L"staff-ruler-band-scrolled").empty());
        }
        else
        {
            EXPECT_EQ(first - 40 * 480, m_view->Layout().firstTime);
            EXPECT_LT(edge, first);
            EXPECT_EQ(edge, selection->GetFrom());
            EXPECT_EQ(anchor - 1, selection->GetThru());
        }
        EXPECT_TRUE(selection->IsTrackSelected(0));
    }
    EXPECT_EQ(0, GetUndoActionCount());
}

// A marker dragged past an edge and let go out there lands at the time under
// the edge the view has moved to, as one undo step; at the song's start the
// view moves no further back.
TEST_F(StaffRulerMouse, AMarkerDraggedPastTheEdgeLandsOffTheFirstPage)
{
    struct Case
    {
        int startMeasure;
        long tick; // the marker dragged
        int steps;
        long first; // the first shown time after the drag
        const char* name;
        int index; // the dragged marker's index afterwards
    } cases[] = {
        {1, 480, 24, 24 * 480, "Verse", 1},
        {2, 2400, -8, 0, "Chorus", 0},
    };
    for (const Case& c : cases)
    {
        ScrollStaffTime(m_view->GetHwnd(), StaffScrollTo, c.startMeasure);
        const long first = m_view->Layout().firstTime;
        const long pageEdge = TimeAt(c.steps > 0 ? Width() - 1 : 0);
        ClearUndoHistory();
        DragPastTheEdge(StripY(), X(c.tick) + 2, c.steps, 0);
        EXPECT_EQ(c.first, m_view->Layout().firstTime) << c.name;
        EXPECT_EQ(0, m_view->RulerDrag().state) << c.name;
        EXPECT_EQ(nullptr, ::GetCapture()) << c.name;
        const long edge = TimeAt(c.steps > 0 ? Width() - 1 : 0);
        if (c.steps > 0)
            EXPECT_GT(edge, pageEdge) << c.name;
        else
            EXPECT_LT(edge, first) << c.name;
        ASSERT_EQ(2, Markers()->GetLength()) << c.name;
        EXPECT_STREQ(c.name, Markers()->GetAt(c.index).GetName());
        EXPECT_EQ(edge, TickOf(c.index)) << c.name;
        EXPECT_EQ(1, GetUndoActionCount()) << c.name;
    }
}

} // namespace
