// Moving the staff view in time: by beats and measures, to a measure, to
// the start and to the last event, through the scroll bar and the keys; the
// scroll bar's range and position follow the first shown measure.
#include <gtest/gtest.h>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"

namespace {

class StaffTimeScroll : public StaffViewWindow
{
protected:
    void SetUp() override
    {
        StaffViewWindow::SetUp();
        // Thirteen quarter notes: the last starts at measure 4 (tick 5760).
        collecting.tracks = {MakeTrack(0, {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81})};
        m_view = Open();
        ASSERT_NE(nullptr, m_view);
        m_window = m_view->GetHwnd();
        m_bar = ::GetDlgItem(m_window, SvHScroll);
        ASSERT_NE(nullptr, m_bar);
    }
    long First() const { return m_view->Layout().firstTime; }
    int BarPosition() const { return ::GetScrollPos(m_bar, SB_CTL); }

    CStaffView* m_view = nullptr;
    HWND m_window = nullptr;
    HWND m_bar = nullptr;
};

TEST_F(StaffTimeScroll, EachCodeMovesTheFirstShownTime)
{
    struct Case
    {
        int code;
        int measure;
        int moved;
        long first;
        bool lineStart;
    } cases[] = {
        {StaffScrollBack, 0, 1, 3360, false},     // a beat back into measure 2
        {StaffScrollOn, 0, 1, 4320, false},       // a beat on
        {StaffScrollPageBack, 0, 1, 1920, true},  // to measure 2
        {StaffScrollPageOn, 0, 1, 5760, true},    // to measure 4
        {StaffScrollTo, 7, 1, 11520, true},       // thumb tracking to measure 7
        {StaffScrollFirst, 0, 1, 0, true},        // to the start
        {StaffScrollLast, 0, 1, 5760, true},      // to the last event's measure
        {StaffScrollThumbDone, 9, 0, 3840, true}, // the thumb released
        {StaffScrollTo, 3, 0, 3840, true},        // already there
        {8, 0, 0, 3840, true},                    // the end of a scroll
    };
    for (const Case& c : cases)
    {
        ScrollStaffTime(m_window, StaffScrollTo, 3);
        ASSERT_EQ(3840, First());
        EXPECT_EQ(c.moved, ScrollStaffTime(m_window, c.code, c.measure)) << c.code;
        EXPECT_EQ(c.first, First()) << c.code;
        EXPECT_EQ(c.lineStart, m_view->Layout().lineStart) << c.code;
        EXPECT_EQ(Song()->GetMeterMap()->Tick2Meas(c.first), BarPosition()) << c.code;
        // The page is laid out from there.
        EXPECT_GT(m_view->Layout().page.lastSlot, 1) << c.code;
    }
}

// The range never ends before measure 128, and takes in a position past it.
TEST_F(StaffTimeScroll, TheRangeReachesMeasure128AndThePosition)
{
    int low = 0, high = 0;
    ::GetScrollRange(m_bar, SB_CTL, &low, &high);
    EXPECT_EQ(1, low);
    EXPECT_EQ(128, high);
    ASSERT_EQ(1, ScrollStaffTime(m_window, StaffScrollTo, 200));
    ::GetScrollRange(m_bar, SB_CTL, &low, &high);
    EXPECT_EQ(200, high);
    EXPECT_EQ(200, BarPosition());
}

// The scroll bar and the keys move the view; while a window holds the mouse
// the keys do not.
TEST_F(StaffTimeScroll, TheScrollBarAndTheKeysMoveTheView)
{
    struct Case
    {
        UINT message;
        WPARAM wParam;
        long first;
    } cases[] = {
        {WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 7680},
        {WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9), 7680},
        {WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 7200},
        {WM_KEYDOWN, VK_RIGHT, 7680},
        {WM_KEYDOWN, VK_NEXT, 9600},
        {WM_KEYDOWN, VK_PRIOR, 7680},
        {WM_KEYDOWN, VK_HOME, 0},
        {WM_KEYDOWN, VK_END, 5760},
        {WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0},
    };
    for (const Case& c : cases)
    {
        ::SendMessageA(m_window, c.message, c.wParam, c.message == WM_HSCROLL ? reinterpret_cast<LPARAM>(m_bar) : 0);
        EXPECT_EQ(c.first, First()) << c.message << " " << c.wParam;
    }
    ::SetCapture(m_view->Pane());
    ::SendMessageA(m_window, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(0, First());
    ::ReleaseCapture();
}

// Two tracks of a wide range take two staves each; the view moves down and
// up them one at a time, to a given one, to the first and the last.
TEST_F(StaffTimeScroll, TheRowsMoveStaffByStaff)
{
    collecting.tracks = {MakeTrack(1, {40, 80}), MakeTrack(2, {36, 84})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    const HWND window = view->GetHwnd();
    const HWND bar = ::GetDlgItem(window, SvVScroll);
    ASSERT_EQ(4, view->Layout().page.staffCount);
    struct Case
    {
        UINT message; // 0: a direct call
        int code;
        int staff;
        int moved;
        int top;
    } cases[] = {
        {0, StaffScrollOn, 0, 1, 1},       {0, StaffScrollPageOn, 0, 1, 2},  {0, StaffScrollLast, 0, 1, 3},
        {0, StaffScrollOn, 0, 0, 3},       {0, StaffScrollBack, 0, 1, 2},    {0, StaffScrollPageBack, 0, 1, 1},
        {0, StaffScrollFirst, 0, 1, 0},    {0, StaffScrollBack, 0, 0, 0},    {0, StaffScrollTo, 2, 1, 2},
        {0, StaffScrollThumbDone, 0, 0, 2}, {WM_VSCROLL, SB_LINEUP, 0, 1, 1}, {WM_KEYDOWN, VK_DOWN, 0, 1, 2},
        {WM_KEYDOWN, VK_UP, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        if (c.message == 0)
            EXPECT_EQ(c.moved, ScrollStaffRows(window, c.code, c.staff)) << c.code;
        else if (c.message == WM_VSCROLL)
            ::SendMessageA(window, WM_VSCROLL, MAKEWPARAM(c.code, 0), reinterpret_cast<LPARAM>(bar));
        else
            ::SendMessageA(window, c.message, static_cast<WPARAM>(c.code), 0);
        const StaffPage& page = view->Layout().page;
        EXPECT_EQ(c.top, view->Layout().topStaff) << c.message << " " << c.code;
        EXPECT_EQ(c.top, ::GetScrollPos(bar, SB_CTL)) << c.code;
        EXPECT_EQ(page.staves[c.top].topLineY - page.staves[0].topLineY, view->Layout().originY) << c.code;
    }
}

} // namespace
