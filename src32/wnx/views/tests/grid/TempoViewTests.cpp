// The tempo view in a frame of the test's own: opening once, the tools'
// strokes as single "Draw Tempos" steps, Escape, the select tool, the ruler
// (Now, selection, markers added, moved and copied), the saved record with
// damaged zooms, and the time-base hint.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"
#include "src32/wnx/views/track/tempo/TempoGridView.h"
#include "src32/wnx/views/track/tempo/TempoViewRecord.h"
#include "src32/wnx/views/track/tempo/TempoDialogs.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Opens the tempo view inside the test frame and works it by sending mouse, key, command and hint
// messages straight to its panes. Because these are sent and not posted, the tempo map, the
// markers, the selection and the undo history can be checked as soon as a call returns. Positions
// are mostly taken from the view's own mapping between pixels, ticks and values, so the checks do
// not depend on exact pane layout. The factory must have registered its classes and been
// initialised before Open is called, and the view has to close before the base fixture destroys
// the song.
class TempoViewTest : public GridTestFrame
{
protected:
    void SetUp() override
    {
        GridTestFrame::SetUp();
        ASSERT_TRUE(GetTempoGridViewFactory().RegisterClasses());
        ASSERT_TRUE(GetTempoGridViewFactory().Init());
    }
    void TearDown() override
    {
        // The view goes first, while the song, the frame and the MDI client it works with still
        // exist. The handle is null if the test opened no view.
        if (TempoViewWindow)
            ::DestroyWindow(TempoViewWindow);
        GridTestFrame::TearDown();
    }
    CTempoGridView* Open()
    {
        // The cast gives null if no view was created or it is of another type, so each test
        // asserts the result before using it. The fixed size afterwards gives the panes the same
        // room in each test.
        auto* view = dynamic_cast<CTempoGridView*>(GetTempoGridViewFactory().CreateOrActivate());
        if (view)
        {
            ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
            ::MoveWindow(view->GetHwnd(), 0, 0, 760, 480, TRUE);
        }
        return view;
    }
    static void Mouse(HWND window, UINT message, int x, int y, UINT keys = 0)
    {
        ::SendMessageA(window, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    // A stroke in a pane: press, moves along the points, release.
    static void Stroke(HWND window, std::initializer_list<POINT> points, UINT keys = 0)
    {
        // The list must hold at least one point, since its first and last are read without a
        // check. A negative coordinate survives as a 16-bit pattern, which the receiver has to
        // read as signed.
        const POINT* p = points.begin();
        Mouse(window, WM_LBUTTONDOWN, p->x, p->y, keys | MK_LBUTTON);
        // The press point is sent again as the first move, so a stroke of two equal points is a
        // click with no movement.
        for (const POINT& q : points)
            Mouse(window, WM_MOUSEMOVE, q.x, q.y, keys | MK_LBUTTON);
        const POINT& last = *(points.end() - 1);
        // The button flag is left out on release, as Windows does it; modifier keys such as Ctrl
        // are still reported, because they count at the drop.
        Mouse(window, WM_LBUTTONUP, last.x, last.y, keys);
    }
    std::string LastUndoName()
    {
        CUndoAction* action = GetUndoActionAt(GetUndoActionCount() - 1);
        return action ? action->GetName() : "";
    }
};

TEST_F(TempoViewTest, OpensOnceAtNowWithItsDefaults)
{
    // Now is set before the view opens, since the view takes its left edge from it on opening.
    Song()->SetNow(1920);
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(1920, view->m_tickLeft);
    EXPECT_EQ(50, view->m_nZoomTime);
    // Values are hundredths of a BPM, so 100 makes one pixel row 1.00 BPM.
    EXPECT_EQ(100, view->m_nValuePerPixel);
    EXPECT_EQ(480, view->m_nPPQ);
    EXPECT_EQ(GridToolSelect, view->CurrentToolButton());
    EXPECT_EQ(1, GetTempoGridViewFactory().IsOpen());
    // A second request must return the view that is already open, not a new one.
    EXPECT_EQ(static_cast<CAppView*>(view), GetTempoGridViewFactory().CreateOrActivate());
    RECT graph;
    ::GetClientRect(view->m_hwndGraph, &graph);
    EXPECT_GT(graph.right, 300);
    EXPECT_GT(graph.bottom, 100);
}

TEST_F(TempoViewTest, AFreehandStrokeOnOneRowIsOneChangeAndOneUndoStep)
{
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    view->OnCommand(GridToolDraw, BN_CLICKED);
    EXPECT_EQ(GridToolDraw, view->CurrentToolButton());
    // The row and the tick are taken before the stroke, because a tempo edit can scroll the view
    // to another value.
    const int y = view->ValueToY(9000);
    const long from = view->XToTick(10);
    Stroke(view->m_hwndGraph, {{10, y}, {60, y}, {120, y}, {200, y}});
    // Four points on one row give a single change at the first column. Nothing is written where
    // the stroke ends, so 90.00 stays in force after it.
    EXPECT_EQ("0:12000 " + std::to_string(from) + ":9000", TempoList());
    EXPECT_EQ(1, GetUndoActionCount());
    EXPECT_EQ("Draw Tempos", LastUndoName());
    // The pane captures the mouse during a stroke and has to let it go on release.
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("0:12000", TempoList());
}

TEST_F(TempoViewTest, AStrokeAtTheStartSetsTheFirstTempoAndBelowTheRangeStoresTheLowest)
{
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    view->OnCommand(GridToolDraw, BN_CLICKED);
    RECT graph;
    ::GetClientRect(view->m_hwndGraph, &graph);
    // Column 0 is tick 0; a row far below the pane is held at its limit.
    Stroke(view->m_hwndGraph, {{-20, view->ValueToY(15000)}, {30, graph.bottom + 50}});
    const CTempoMap& map = *Tempos();
    ASSERT_GE(map.GetLength(), 1);
    EXPECT_EQ(0, map.GetAt(0).GetTime());
    // The press lies left of the pane, yet its value has to land on tick 0 and replace the 120.00
    // there.
    EXPECT_EQ(15000, map.GetAt(0).GetBPM());
    // The steep stroke passes many rows, so each stored tempo is checked against the limits 8.00
    // and 250.00.
    for (int i = 0; i < map.GetLength(); ++i)
    {
        EXPECT_GE(map.GetAt(i).GetBPM(), 800);
        EXPECT_LE(map.GetAt(i).GetBPM(), 25000);
    }
    EXPECT_EQ(1, GetUndoActionCount());
}

TEST_F(TempoViewTest, EscapeDuringALineAppliesNothing)
{
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    view->OnCommand(GridToolLine, BN_CLICKED);
    Mouse(view->m_hwndGraph, WM_LBUTTONDOWN, 10, 50, MK_LBUTTON);
    Mouse(view->m_hwndGraph, WM_MOUSEMOVE, 100, 80, MK_LBUTTON);
    EXPECT_EQ(view->m_hwndGraph, ::GetCapture());
    // Escape ends the line while the button is still down: the capture is released, and neither
    // the map nor the history changes.
    view->OnKeyDown(VK_ESCAPE);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ("0:12000", TempoList());
    EXPECT_EQ(0, GetUndoActionCount());

    // A sloped line: one change a new row, one undo step.
    Stroke(view->m_hwndGraph, {{0, view->ValueToY(12000)}, {3, view->ValueToY(12000) + 3}});
    EXPECT_EQ(1, GetUndoActionCount());
    // Columns 0 to 3 each reach a new row, which gives four changes. The first lies on tick 0 and
    // replaces the song's tempo, so the length is 4 and not 5.
    EXPECT_EQ(4, Tempos()->GetLength());
}

TEST_F(TempoViewTest, ErasingKeepsTheFirstTempoAndIsAStepEvenWhenNothingLay)
{
    Tempos()->Add(CTempo(240, 9000));
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    view->OnCommand(GridToolErase, BN_CLICKED);
    // The stroke covers ticks 0 and 240. The change at 240 goes, but the one at the start stays,
    // so the song is never without a tempo.
    Stroke(view->m_hwndGraph, {{0, 20}, {40, 20}});
    EXPECT_EQ("0:12000", TempoList());
    EXPECT_EQ(1, GetUndoActionCount());
    Stroke(view->m_hwndGraph, {{100, 20}, {140, 20}});
    EXPECT_EQ("0:12000", TempoList());
    // The second stroke finds nothing to erase and is still recorded as a step, so undo steps
    // match strokes and not changes.
    EXPECT_EQ(2, GetUndoActionCount());
    EXPECT_EQ("Draw Tempos", LastUndoName());
}

TEST_F(TempoViewTest, TheSelectToolClicksAnEmptyRangeAndDragsARange)
{
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    // A move of one pixel still counts as a click: From and Thru both take the tick of the press
    // at 50, not that of the release at 51.
    Stroke(view->m_hwndGraph, {{50, 30}, {51, 30}});
    EXPECT_EQ(view->XToTick(50), GetAppSelection()->GetFrom());
    EXPECT_EQ(view->XToTick(50), GetAppSelection()->GetThru());
    // Dragged from right to left, the range still comes out in order, with the smaller tick as
    // From.
    Stroke(view->m_hwndGraph, {{200, 30}, {150, 30}, {100, 30}});
    EXPECT_EQ(view->XToTick(100), GetAppSelection()->GetFrom());
    EXPECT_EQ(view->XToTick(200), GetAppSelection()->GetThru());
    EXPECT_EQ(0, view->m_bSelecting);
}

TEST_F(TempoViewTest, AClickInTheMeasureRowSetsNowAndADragSelects)
{
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    HWND ruler = view->m_hwndRuler;
    RECT r;
    ::GetClientRect(ruler, &r);
    // The measure row is the lowest part of the ruler, so a point two pixels above its bottom edge
    // lies inside it.
    const int y = r.bottom - 2;
    Stroke(ruler, {{80, y}, {81, y}});
    // Unlike the click in the graph pane, this one takes the release point, 81, and not the press
    // at 80.
    EXPECT_EQ(view->XToTick(81), Song()->GetNow());
    Stroke(ruler, {{300, y}, {250, y}, {120, y}});
    EXPECT_EQ(view->XToTick(120), GetAppSelection()->GetFrom());
    EXPECT_EQ(view->XToTick(300), GetAppSelection()->GetThru());
}

TEST_F(TempoViewTest, MarkersAreAddedMovedAndCopiedInTheStrip)
{
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    HWND ruler = view->m_hwndRuler;
    // The middle of the marker strip, away from its edges, so the ruler treats the strokes as
    // marker actions.
    const int y = (view->m_yMarkerTop + view->m_yMarkerBottom) / 2;
    // Ctrl+click on an empty place: the dialog names the new marker.
    DialogScript script({{"Marker", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Verse");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    Stroke(ruler, {{40, y}, {40, y}}, MK_CONTROL);
    const long at = view->XToTick(40);
    ASSERT_EQ(std::to_string(at) + ":0:Verse", MarkerList());
    // A drag of the flag moves it.
    const int flagX = view->TickToX(at) + 2;
    // The press is two pixels right of the marker's position, inside its flag. The marker lands on
    // the tick under the pointer at release; those two pixels are not taken off.
    Stroke(ruler, {{flagX, y}, {flagX + 40, y}, {flagX + 100, y}});
    const long moved = view->XToTick(flagX + 100);
    EXPECT_EQ(std::to_string(moved) + ":0:Verse", MarkerList());
    // Ctrl at the drop copies it, name and lock kept, without a dialog.
    g_bPlaying = 0;
    const int movedX = view->TickToX(moved) + 2;
    DialogScript copyScript({{"Marker", [&](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
    Stroke(ruler, {{movedX, y}, {movedX + 50, y}, {movedX + 80, y}}, MK_CONTROL);
    const long copied = view->XToTick(movedX + 80);
    EXPECT_EQ(std::to_string(moved) + ":0:Verse " + std::to_string(copied) + ":0:Verse", MarkerList());
    // Adding, moving and copying are one undo step each.
    EXPECT_EQ(3, GetUndoActionCount());
    // A drop left of the song's start puts the marker at 0.
    const int copiedX = view->TickToX(copied) + 2;
    // With the left edge at tick 0, a column left of the pane stands for a time before the song's
    // start.
    view->m_tickLeft = 0;
    ::InvalidateRect(ruler, nullptr, TRUE);
    Stroke(ruler, {{copiedX, y}, {copiedX - 10, y}, {-30, y}});
    // The dropped copy is now the earliest marker, so it is found at index 0.
    EXPECT_EQ(0, Markers()->GetTickTime(Markers()->GetAt(0)));
}

TEST_F(TempoViewTest, AClickBetweenMarkersSelectsTheSpanAndWithoutMarkersBeeps)
{
    Markers()->Add(CMarker(960, 0, "A"));
    Markers()->Add(CMarker(3840, 0, "B"));
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    // Set directly, so that the columns worked out below and the left edge of the selection start
    // from tick 0.
    view->m_tickLeft = 0;
    const int y = (view->m_yMarkerTop + view->m_yMarkerBottom) / 2;
    // Between A and B (past A's flag).
    const int x = view->TickToX(2400);
    Stroke(view->m_hwndRuler, {{x, y}, {x, y}});
    EXPECT_EQ(960, GetAppSelection()->GetFrom());
    // Thru is one tick before marker B at 3840, so an event exactly on B is not part of the span.
    EXPECT_EQ(3839, GetAppSelection()->GetThru());
    // Before the first marker: from the left edge to one tick before it.
    Stroke(view->m_hwndRuler, {{view->TickToX(240), y}, {view->TickToX(240), y}});
    EXPECT_EQ(0, GetAppSelection()->GetFrom());
    EXPECT_EQ(959, GetAppSelection()->GetThru());
    // Selecting a span changes the selection but is not an edit, so the history stays empty.
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(TempoViewTest, TheRecordKeepsZoomsAndToolAndDamagedZoomsGiveDefaults)
{
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    // One press moves the time zoom from its default of 50 to 60, so the saved value can be told
    // from the default.
    view->OnCommand(GridZoomInTime, BN_CLICKED);
    view->OnCommand(GridToolLine, BN_CLICKED);
    ByteFile saved;
    ASSERT_EQ(1, view->SaveState(&saved));
    // The record has a fixed size of 60 bytes, the same size that is passed to LoadState below.
    ASSERT_EQ(60u, saved.data.size());
    TempoViewRecord record;
    std::memcpy(&record, saved.data.data(), sizeof record);
    EXPECT_EQ(60, record.zoomTime);
    EXPECT_EQ(100, record.valuePerPixel);
    EXPECT_EQ(0, record.reserved);
    EXPECT_EQ(GridToolLine, record.toolId);

    struct Case
    {
        int zoom, step, tool;
        int wantZoom, wantStep, wantTool;
    };
    // Each row gives the zoom, value step and tool put into the record, then the three expected
    // after loading. The fields are checked separately: in the fourth row the zoom of 110 falls
    // back to 50 while the step of 1 is kept. In the third, -40 and 7 are both refused and become
    // 50 and 100.
    const Case cases[] = {
        {0, 0, GridToolDraw, 50, 100, GridToolDraw},   // 0 would divide by zero
        {30, 10, GridToolErase, 30, 10, GridToolErase},
        {-40, 7, GridToolSelect, 50, 100, GridToolSelect},
        {110, 1, -1, 50, 1, GridToolSelect},           // none named: the tool stays
        {100, 50, GridZoomInTime, 100, 50, GridToolSelect}, // a zoom id presses nothing
    };
    for (const Case& c : cases)
    {
        record.zoomTime = c.zoom;
        record.valuePerPixel = c.step;
        record.toolId = c.tool;
        ByteFile file;
        file.data.assign(reinterpret_cast<unsigned char*>(&record),
                         reinterpret_cast<unsigned char*>(&record) + sizeof record);
        // Select is pressed before each load, so a record that names no tool has to leave Select
        // active, whatever the row before it chose.
        view->OnCommand(GridToolSelect, BN_CLICKED);
        ASSERT_EQ(1, view->LoadState(&file, nullptr, 60, 1)) << c.zoom;
        EXPECT_EQ(c.wantZoom, view->m_nZoomTime) << c.zoom;
        EXPECT_EQ(c.wantStep, view->m_nValuePerPixel) << c.zoom;
        EXPECT_EQ(c.wantTool, view->CurrentToolButton()) << c.zoom;
        // The mapping is used once after each load, because a bad zoom would show up there and not
        // in the stored fields.
        EXPECT_NE(0, view->XToTick(100)); // the mapping works
    }
    ByteFile shortFile;
    // Forty bytes are fewer than the record needs, so loading has to report 0.
    shortFile.data.assign(40, 0);
    EXPECT_EQ(0, view->LoadState(&shortFile, nullptr, 40, 1));
}

TEST_F(TempoViewTest, TheTimeBaseHintRescalesAndAZeroWordIsIgnored)
{
    Song()->SetNow(1000);
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_TIMEBASE, MAKELPARAM(480, 960));
    // The low word is the old time base and the high word the new one, so the left edge becomes
    // 1000 * 960 / 480 = 2000.
    EXPECT_EQ(2000, view->m_tickLeft);
    EXPECT_EQ(960, view->m_nPPQ);
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_TIMEBASE, MAKELPARAM(0, 480));
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_TIMEBASE, MAKELPARAM(960, 0));
    // Neither hint with a zero word may change anything. A zero old base would divide by zero, and
    // a zero new base would move the left edge to 0.
    EXPECT_EQ(2000, view->m_tickLeft);
    EXPECT_EQ(960, view->m_nPPQ);
}

TEST_F(TempoViewTest, AfterATempoEditTheViewCentresOnTheFirstTempo)
{
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    view->OnCommand(GridZoomInValueButton, BN_CLICKED);
    view->OnCommand(GridZoomInValueButton, BN_CLICKED); // 10 a pixel
    RECT graph;
    ::GetClientRect(view->m_hwndGraph, &graph);
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_TEMPO, -1);
    const int visible = 10 * graph.bottom;
    // The first tempo sits in the middle, so the top is 12000 plus half the visible range, rounded
    // down to a whole row of 10. With a pane 301 pixels high, 3010 is visible: 12000 + 1505 =
    // 13505, which becomes 13500.
    EXPECT_EQ((12000 + visible / 2) / 10 * 10, view->m_nTopValue);
}

TEST_F(TempoViewTest, TheRightButtonEditsAFlagAndDeleteRemovesTheOneUnderThePointer)
{
    Markers()->Add(CMarker(960, 0, "Intro"));
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    view->m_tickLeft = 0;
    HWND ruler = view->m_hwndRuler;
    const int y = (view->m_yMarkerTop + view->m_yMarkerBottom) / 2;
    // A marker's flag starts at its tick and runs to the right, so two pixels further is a point
    // on the flag.
    const int flagX = view->TickToX(960) + 2;
    DialogScript script({{"Marker", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Opening");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    // The message returns after the dialog has closed, so the new name can be checked at once.
    Mouse(ruler, WM_RBUTTONDOWN, flagX, y);
    EXPECT_EQ("960:0:Opening", MarkerList());
    // Away from any flag the right button changes nothing.
    Mouse(ruler, WM_RBUTTONDOWN, flagX + 200, y);
    EXPECT_EQ("960:0:Opening", MarkerList());
    EXPECT_EQ(1, GetUndoActionCount());

    // Delete acts on the flag under the real pointer and WM_KEYDOWN carries no position, so the
    // pointer itself has to be moved there, in screen coordinates.
    POINT at = {flagX, y};
    ::ClientToScreen(ruler, &at);
    ::SetCursorPos(at.x, at.y);
    POINT now = {};
    ::GetCursorPos(&now);
    // Some desktops do not let a program move the pointer. Delete would then find no flag, so the
    // test is skipped and does not fail.
    if (now.x != at.x || now.y != at.y)
        GTEST_SKIP() << "the pointer cannot be placed here";
    ::SendMessageA(ruler, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ("", MarkerList());
    // The rename and the deletion are one step each; the right click beside the flag added none.
    EXPECT_EQ(2, GetUndoActionCount());
}

// A picture of the view over a ramp and two markers, for a person to look
// at (under Xvfb; headless the shot may be empty).
TEST_F(TempoViewTest, APictureOfARampWithMarkers)
{
    Markers()->Add(CMarker(1920, 0, "Verse"));
    Markers()->Add(CMarker(5760, 0, "Chorus"));
    // The ramp rises by 70.00 in 35 steps of 2.00 over 6720 ticks, one change each 192 ticks. It
    // is written before the view opens, so the view has it from its first drawing.
    ASSERT_EQ(1, WriteTempoRamp(960, 7680, 9000, 16000, 200));
    CTempoGridView* view = Open();
    ASSERT_NE(nullptr, view);
    // The selected range starts at measure 3 and ends on the second marker, so the picture shows a
    // selection as well.
    GetAppSelection()->SetTickRange(3840, 5760);
    view->CenterOnValue(12000);
    // The frame is shown so that its child view is drawn at all.
    ::ShowWindow(m_frame, SW_SHOWNORMAL);
    ::MoveWindow(m_frame, 0, 0, 800, 540, TRUE);
    ::UpdateWindow(m_frame);
    const std::wstring shot = vlwtest::SaveWindowShot(view->GetHwnd(), L"tempo-view");
    // An empty path means that no picture was saved; the test is then skipped, since it checks
    // nothing about the picture itself.
    if (shot.empty())
        GTEST_SKIP() << "no picture here (no display)";
}

} // namespace
