// The piano roll's frame and panes as a user meets them on the screen: the
// snap box's right and double click set the grid through the Snap dialog,
// the resize read-out, the splitter bar (its picture, the bar that follows
// a drag, its limits and the double-click toggle), the ruler's marker
// flags and measure cells, its status line and the pointer held in its
// strip during a drag, and the gestures that end cleanly when another
// window takes the mouse away.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>

#include "seqeng/model/maps/MarkerMap.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/SnapToDialog.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteViewRecord.h"
#include "src32/wnx/views/tests/PanePixels.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"
#include "src32/wnx/views/track/tempo/TempoIds.h"
#include "util/strings/ResourceStrings.h"

namespace {

// Pixels of a window as it shows, other than those of the colour.
int CountOtherPanePixels(HWND window, const RECT& area, COLORREF colour)
{
    return (area.right - area.left) * (area.bottom - area.top) - CountWindowPixels(window, area, colour);
}

COLORREF PanePixel(HWND window, int x, int y)
{
    HDC dc = ::GetDC(window);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return c;
}

// A window of the test that takes the mouse away from a pane.
HWND MakeCaptureThief()
{
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(::GetModuleHandleA(nullptr), "NotePanesThief", &wc))
    {
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "NotePanesThief";
        ::RegisterClassA(&wc);
    }
    return ::CreateWindowA("NotePanesThief", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, ::GetModuleHandleA(nullptr),
                           nullptr);
}

// At zoom 100 a quarter note is 120 pixels and the grid a sixteenth (30);
// the interface line is 16 pixels and a character 7, so the ruler is 56
// pixels high with its marker strip at 20..35 and its measure cells at
// 36..51.
class NoteViewPanes : public NoteViewFixture
{
protected:
    void SetUp() override
    {
        NoteViewFixture::SetUp();
        // The pixels are read back from the screen: the frame must show.
        ::ShowWindow(m_frame, SW_SHOWNORMAL);
        m_view = Open();
        ASSERT_NE(nullptr, m_view);
        m_view->m_tickLeft = 0;
        m_view->m_nZoomTime = 100;
        Repaint();
    }
    void TearDown() override
    {
        ::ClipCursor(nullptr);
        if (m_thief)
            ::DestroyWindow(m_thief);
        NoteViewFixture::TearDown();
    }
    void Repaint()
    {
        ::RedrawWindow(m_view->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // Handles what the controls posted (the snap box tells its clicks to
    // the view by posted commands).
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
    // Another window takes the mouse, as a dialog or a drag elsewhere would.
    void StealCapture()
    {
        if (!m_thief)
            m_thief = MakeCaptureThief();
        ::SetCapture(m_thief);
        ::ReleaseCapture();
    }
    RECT ClientOf(HWND window) const
    {
        RECT r = {};
        ::GetClientRect(window, &r);
        return r;
    }
    // The client height the controller pane was given.
    int PaneHeight() const { return ClientOf(m_view->m_hwndCtrl).bottom; }

    CNoteView* m_view = nullptr;
    HWND m_thief = nullptr;
};

// The snap box: a click turns snapping on and off; a right click or a
// double click opens the Snap dialog on the view's grid, which the next
// note drawn lands on.
TEST_F(NoteViewPanes, TheSnapBoxsRightAndDoubleClickSetTheGridThroughTheDialog)
{
    HWND box = ::GetDlgItem(m_view->GetHwnd(), NvSnapBox);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(120, m_view->m_snap.grid);
    // A click turns snapping off.
    Mouse(box, WM_LBUTTONDOWN, 2, 2, MK_LBUTTON);
    Mouse(box, WM_LBUTTONUP, 2, 2);
    Pump();
    EXPECT_FALSE(m_view->m_snap.on);
    {
        DialogScript script({{"Snap to Grid", [](HWND dialog) {
                                  ::SetDlgItemTextA(dialog, IdSnapUnits, "480");
                                  DialogScript::Command(dialog, IDOK);
                              }}});
        Mouse(box, WM_RBUTTONDOWN, 2, 2, MK_RBUTTON);
        Mouse(box, WM_RBUTTONUP, 2, 2);
        Pump();
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_TRUE(m_view->m_snap.on);
    EXPECT_EQ(480, m_view->m_snap.grid);
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(box, BM_GETCHECK, 0, 0));

    // The pencil's click at tick 260 lands on the quarter at 480.
    const int y = m_view->KeyToY(60) + m_view->RowHeight() / 2;
    Mouse(m_view->m_hwndNotes, WM_LBUTTONDOWN, 65, y, MK_LBUTTON);
    Mouse(m_view->m_hwndNotes, WM_LBUTTONUP, 65, y);
    EXPECT_EQ("480:60", Notes());

    // A double click whose dialog is cancelled keeps the grid; the box
    // ends as the first click of the pair left it.
    {
        DialogScript script({{"Snap to Grid", [](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
        Mouse(box, WM_LBUTTONDOWN, 2, 2, MK_LBUTTON);
        Mouse(box, WM_LBUTTONUP, 2, 2);
        Mouse(box, WM_LBUTTONDBLCLK, 2, 2, MK_LBUTTON);
        Mouse(box, WM_LBUTTONUP, 2, 2);
        Pump();
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_EQ(480, m_view->m_snap.grid);
    EXPECT_FALSE(m_view->m_snap.on);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(box, BM_GETCHECK, 0, 0));
}

// A press on a note's end shows the pointer's read-out at once; while the
// end is dragged, the note's duration shows at the right of the ruler's
// read-out strip; the release clears it.
TEST_F(NoteViewPanes, AResizeShowsTheDurationInTheRulerUntilTheRelease)
{
    AddNote(0, 60, 480); // x 0..120, its last third from 80
    const int y = m_view->KeyToY(60) + m_view->RowHeight() / 2;
    // The pointer's last read-out is of another place; the painted ruler
    // shows Now's time alone.
    Mouse(m_view->m_hwndNotes, WM_MOUSEMOVE, 400, y + 3 * m_view->RowHeight());
    Repaint();
    const int W = AveCharWidth, H = LineHeight;
    const RECT pointer = {W, 0, W * 45, H};
    const RECT readout = {W * 45, 0, W * 59, H};
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const int nowShown = CountOtherPanePixels(m_view->m_hwndRuler, pointer, face);
    EXPECT_EQ(0, CountOtherPanePixels(m_view->m_hwndRuler, readout, face));
    // The press adds the key's name and number to the time.
    Mouse(m_view->m_hwndNotes, WM_LBUTTONDOWN, 110, y, MK_LBUTTON);
    EXPECT_GT(CountOtherPanePixels(m_view->m_hwndRuler, pointer, face), nowShown + 5) << "the press point's read-out";
    Mouse(m_view->m_hwndNotes, WM_MOUSEMOVE, 180, y, MK_LBUTTON); // a dotted quarter
    const int shown = CountOtherPanePixels(m_view->m_hwndRuler, readout, face);
    EXPECT_GT(shown, 5);
    Mouse(m_view->m_hwndNotes, WM_MOUSEMOVE, 240, y, MK_LBUTTON); // a half: another text
    EXPECT_NE(shown, CountOtherPanePixels(m_view->m_hwndRuler, readout, face));
    Mouse(m_view->m_hwndNotes, WM_LBUTTONUP, 240, y);
    EXPECT_EQ(0, CountOtherPanePixels(m_view->m_hwndRuler, readout, face));
    EXPECT_EQ(960, m_stream->GetAt(0).GetDur());
}

// The splitter: a raised bar with a black square under the scroll bars; a
// drag shows an inverted bar where the pane's top would go and sets the
// pane's height at the release (0 to 132); a double click shuts an open
// pane and opens a shut one to its full height, with the whole range in
// view.
TEST_F(NoteViewPanes, TheSplitterPaintsTracksAndToggles)
{
    HWND splitter = m_view->m_hwndSplitter;
    const RECT bar = ClientOf(splitter);
    const int c = ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), PanePixel(splitter, 5, 0));
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), PanePixel(splitter, 5, bar.bottom - 1));
    EXPECT_EQ(RGB(0, 0, 0), PanePixel(splitter, bar.right - c / 2, bar.bottom / 2));
    EXPECT_EQ(132, PaneHeight());

    // Drag up by 40 from a pane of 64: the bar follows, the release gives 104.
    m_view->m_nCtrlPaneHeight = 64;
    RECT client = ClientOf(m_view->GetHwnd());
    m_view->OnSize(SIZE_RESTORED, client.right, client.bottom);
    Repaint();
    ASSERT_EQ(64, PaneHeight());
    const int H = LineHeight;
    const int barTop = client.bottom - (H / 3 + CNoteView::s_cyButton + 104);
    const COLORREF before = PanePixel(m_view->GetHwnd(), 100, barTop + 1);
    Mouse(splitter, WM_LBUTTONDOWN, 100, 2, MK_LBUTTON);
    Mouse(splitter, WM_MOUSEMOVE, 100, -40, MK_LBUTTON);
    EXPECT_EQ(before ^ 0xFFFFFF, PanePixel(m_view->GetHwnd(), 100, barTop + 1)) << "the bar at its new place";
    Mouse(splitter, WM_LBUTTONUP, 100, -40);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(104, m_view->m_nCtrlPaneHeight);
    EXPECT_EQ(104, PaneHeight());

    // Past either end the height stops at 0 and at 132.
    Mouse(splitter, WM_LBUTTONDOWN, 100, 2, MK_LBUTTON);
    Mouse(splitter, WM_LBUTTONUP, 100, 300);
    EXPECT_EQ(0, m_view->m_nCtrlPaneHeight);
    EXPECT_EQ(0, PaneHeight());
    Mouse(splitter, WM_LBUTTONDOWN, 100, 2, MK_LBUTTON);
    Mouse(splitter, WM_LBUTTONUP, 100, -300);
    EXPECT_EQ(132, m_view->m_nCtrlPaneHeight);

    // Double clicks shut and open; opened, the pane shows the whole range.
    Mouse(splitter, WM_LBUTTONDBLCLK, 100, 2, MK_LBUTTON);
    EXPECT_EQ(0, m_view->m_nCtrlPaneHeight);
    EXPECT_EQ(0, PaneHeight());
    m_view->m_nCtrlTopValue = 40;
    Mouse(splitter, WM_LBUTTONDBLCLK, 100, 2, MK_LBUTTON);
    EXPECT_EQ(132, m_view->m_nCtrlPaneHeight);
    EXPECT_EQ(132, PaneHeight());
    EXPECT_EQ(127, m_view->m_nCtrlTopValue);
}

// A drag whose mouse another window takes ends without a change, its bar
// erased.
TEST_F(NoteViewPanes, ASplitterDragThatLosesTheMouseChangesNothing)
{
    HWND splitter = m_view->m_hwndSplitter;
    RECT client = ClientOf(m_view->GetHwnd());
    const int H = LineHeight;
    const int barTop = client.bottom - (H / 3 + CNoteView::s_cyButton + 100);
    const COLORREF before = PanePixel(m_view->GetHwnd(), 100, barTop + 1);
    Mouse(splitter, WM_LBUTTONDOWN, 100, 2, MK_LBUTTON);
    Mouse(splitter, WM_MOUSEMOVE, 100, 32, MK_LBUTTON);
    ASSERT_EQ(before ^ 0xFFFFFF, PanePixel(m_view->GetHwnd(), 100, barTop + 1));
    StealCapture();
    EXPECT_EQ(before, PanePixel(m_view->GetHwnd(), 100, barTop + 1));
    Mouse(splitter, WM_LBUTTONUP, 100, 32);
    EXPECT_EQ(132, m_view->m_nCtrlPaneHeight);
}

// The ruler: the flag of the marker just left of the edge still shows its
// name, every measure in view is a raised cell, and the line at the left.
TEST_F(NoteViewPanes, TheRulerShowsTheMarkerLeftOfTheEdgeAndRaisedMeasureCells)
{
    CurrentSeq->GetMarkerMap()->Add(CMarker(0, 0, "Introduction of the song"));
    m_view->m_tickLeft = 240; // the marker lies 60 pixels left of the edge
    Repaint();
    HWND ruler = m_view->m_hwndRuler;
    const int H = LineHeight;
    const RECT names = {0, H, 200, 2 * H};
    EXPECT_GT(CountWindowPixels(ruler, names, GetElementColor(19)), 10) << "the name reaching into view";

    // The second measure's cell starts at TickToX(1920) + 1, raised.
    const int x = m_view->TickToX(1920) + 1;
    const int top = ClientOf(ruler).bottom - H / 4 - H;
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), PanePixel(ruler, x + 10, top));
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), PanePixel(ruler, x + 10, top + H - 1));
    EXPECT_EQ(RGB(0, 0, 0), PanePixel(ruler, 0, 5));
}

// A drag along the ruler's bottom names in the status bar what it selects
// and keeps the pointer in the ruler's strip until the release.
TEST_F(NoteViewPanes, ARulerDragSaysWhatItSelectsAndHoldsThePointerInItsStrip)
{
    ::InitCommonControls();
    HWND status = ::CreateWindowExA(0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_frame, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, status);
    const HWND oldStatus = StatusBarWindow;
    StatusBarWindow = status;
    HWND ruler = m_view->m_hwndRuler;
    const int y = 50;
    Mouse(ruler, WM_LBUTTONDOWN, 60, y, MK_LBUTTON);
    RECT clip = {};
    ::GetClipCursor(&clip);
    RECT screen = {};
    ::GetWindowRect(ruler, &screen);
    EXPECT_EQ(screen.bottom - LineHeight, clip.top);
    EXPECT_EQ(screen.bottom, clip.bottom);
    Mouse(ruler, WM_MOUSEMOVE, 200, y, MK_LBUTTON);
    char line[256] = "";
    // In simple mode the status bar answers for part 0 with its one line.
    ::SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(LoadStringPtr(::GetModuleHandleA(nullptr), IDS_GRID_RULER_SELECTS_ALL), line);
    Mouse(ruler, WM_LBUTTONUP, 200, y);
    ::GetClipCursor(&clip);
    EXPECT_GT(clip.bottom - clip.top, 2 * LineHeight) << "the pointer is free again";
    EXPECT_EQ(240, GetAppSelection()->GetFrom());
    StatusBarWindow = oldStatus;
    ::DestroyWindow(status);
}

// Gestures whose mouse another window takes end without a change, and the
// next press works as it should: a marker drag (the next click sets Now,
// it does not move the marker), a selection drag (the pointer is freed,
// the selection kept) and the controller pane's rubber band (the next
// click picks a value).
TEST_F(NoteViewPanes, GesturesThatLoseTheMouseEndAndTheNextPressWorks)
{
    CurrentSeq->GetMarkerMap()->Add(CMarker(960, 0, "Verse"));
    HWND ruler = m_view->m_hwndRuler;
    const int strip = 28, zone = 50;
    const int flag = m_view->TickToX(960) + 3;
    Mouse(ruler, WM_LBUTTONDOWN, flag, strip, MK_LBUTTON);
    Mouse(ruler, WM_MOUSEMOVE, flag + 120, strip, MK_LBUTTON);
    ASSERT_EQ(2, m_view->m_nMarkerDragState);
    StealCapture();
    EXPECT_EQ(0, m_view->m_nMarkerDragState);
    Mouse(ruler, WM_LBUTTONDOWN, 600, zone, MK_LBUTTON);
    Mouse(ruler, WM_LBUTTONUP, 600, zone);
    EXPECT_EQ(2400, CurrentSeq->GetNow());
    EXPECT_EQ(960, CurrentSeq->GetMarkerMap()->GetTickTime(CurrentSeq->GetMarkerMap()->GetAt(0)));

    GetAppSelection()->SetTickRange(0, 479);
    Mouse(ruler, WM_LBUTTONDOWN, 120, zone, MK_LBUTTON);
    Mouse(ruler, WM_MOUSEMOVE, 360, zone, MK_LBUTTON);
    StealCapture();
    RECT clip = {};
    ::GetClipCursor(&clip);
    EXPECT_GT(clip.bottom - clip.top, 2 * LineHeight);
    EXPECT_EQ(0, GetAppSelection()->GetFrom());
    EXPECT_EQ(479, GetAppSelection()->GetThru());

    const int index = AddNote(480, 60, 240, 100);
    m_view->SelectToolPair(NvToolSelect);
    HWND pane = m_view->m_hwndCtrl;
    Mouse(pane, WM_LBUTTONDOWN, 300, 10, MK_LBUTTON);
    Mouse(pane, WM_MOUSEMOVE, 320, 20, MK_LBUTTON);
    StealCapture();
    GetAppSelection()->SelectNone();
    const int x = m_view->TickToX(480);
    Mouse(pane, WM_LBUTTONDOWN, x, 80, MK_LBUTTON);
    Mouse(pane, WM_LBUTTONUP, x, 80);
    EXPECT_EQ(std::to_string(index), Selected()) << "the velocity bar picked";
}

} // namespace

namespace {

// The real left button, held through SendInput (GetAsyncKeyState reads it):
// the button belongs to the whole display, so its suite runs alone and
// takes the mouse mutex that the utility tests' mouse tests share.
class NoteRulerHeldButton : public NoteViewPanes
{
protected:
    void SetUp() override
    {
        m_mouse = ::CreateMutexA(nullptr, FALSE, "VlwUtilTests.Mouse");
        ASSERT_NE(nullptr, m_mouse);
        const DWORD waited = ::WaitForSingleObject(m_mouse, 60000);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
        m_ownsMouse = true;
        NoteViewPanes::SetUp();
    }
    void TearDown() override
    {
        if (ButtonDown())
            SendButton(MOUSEEVENTF_LEFTUP);
        NoteViewPanes::TearDown();
        if (m_ownsMouse)
            ::ReleaseMutex(m_mouse);
        if (m_mouse)
            ::CloseHandle(m_mouse);
    }
    static bool ButtonDown() { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }
    static void SendButton(DWORD flags)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        ::SendInput(1, &input, sizeof input);
    }
    // Handles what arrives for up to a few seconds, until done says so.
    static void PumpUntil(const std::function<bool()>& done)
    {
        for (int round = 0; round < 60 && !done(); ++round)
        {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
        }
    }

    HANDLE m_mouse = nullptr;
    bool m_ownsMouse = false;
};

// A marker dragged past the ruler's left edge while the button stays down
// scrolls the view one quarter note after another, the mouse standing
// still.
TEST_F(NoteRulerHeldButton, AMarkerDragHeldPastTheEdgeKeepsScrolling)
{
    CurrentSeq->GetMarkerMap()->Add(CMarker(4800, 0, "Coda"));
    m_view->m_tickLeft = 4320;
    Repaint();
    HWND ruler = m_view->m_hwndRuler;
    // The real press lands on the ruler's read-out strip, which ignores it.
    POINT quiet = {300, 4};
    ::ClientToScreen(ruler, &quiet);
    ASSERT_TRUE(::SetCursorPos(quiet.x, quiet.y));
    SendButton(MOUSEEVENTF_LEFTDOWN);
    PumpUntil([] { return ButtonDown(); });
    if (!ButtonDown())
        GTEST_SKIP() << "the button cannot be held here";
    const int flag = m_view->TickToX(4800) + 3;
    Mouse(ruler, WM_LBUTTONDOWN, flag, 28, MK_LBUTTON);
    // The pointer stands left of the ruler, over the tool buttons.
    POINT outside = {-20, 28};
    ::ClientToScreen(ruler, &outside);
    ASSERT_TRUE(::SetCursorPos(outside.x, outside.y));
    Mouse(ruler, WM_MOUSEMOVE, -20, 28, MK_LBUTTON);
    EXPECT_EQ(4320 - 480, m_view->m_tickLeft);
    PumpUntil([this] { return m_view->m_tickLeft <= 4320 - 3 * 480; });
    EXPECT_LE(m_view->m_tickLeft, 4320 - 3 * 480) << "scrolled again with no move of the mouse";
    ::SendMessageA(ruler, WM_KEYDOWN, VK_ESCAPE, 0);
    SendButton(MOUSEEVENTF_LEFTUP);
    PumpUntil([] { return !ButtonDown(); });
    EXPECT_EQ(4800, CurrentSeq->GetMarkerMap()->GetTickTime(CurrentSeq->GetMarkerMap()->GetAt(0)));
    EXPECT_EQ(nullptr, ::GetCapture());
}

} // namespace
