// The controller pane's selection and scrolling: hit testing of value
// bars, the select tool's clicks and rubber bands with their keys, the
// pane's vertical scrolling and scroll bar, and notes drawn in the note
// pane as they are recorded.
#include <gtest/gtest.h>

#include <string>

#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/views/pianoroll/LiveRecording.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"

namespace {

class ControllerSelect : public NoteViewFixture
{
protected:
    void SetUp() override
    {
        NoteViewFixture::SetUp();
        view = Open();
        ASSERT_NE(nullptr, view);
        view->m_tickLeft = 0;
        view->m_nZoomTime = 100; // a quarter note is 120 pixels
        GetAppSelection()->AddTrackToScope(0);
    }
    void AddController(long time, int number, int value, int channel = 0)
    {
        CEvent e(CEvent::Control);
        e.SetTime(time);
        e.SetCtrlNum(number);
        e.SetCtrlVal(value);
        e.SetMidiChan(channel);
        m_stream->Append(e);
    }
    void Click(int x, int y, UINT keys = 0)
    {
        Mouse(view->m_hwndCtrl, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
        Mouse(view->m_hwndCtrl, WM_LBUTTONUP, x, y, keys);
    }
    void Band(int x1, int y1, int x2, int y2, UINT keys = 0)
    {
        Mouse(view->m_hwndCtrl, WM_LBUTTONDOWN, x1, y1, keys | MK_LBUTTON);
        Mouse(view->m_hwndCtrl, WM_MOUSEMOVE, x2, y2, keys | MK_LBUTTON);
        Mouse(view->m_hwndCtrl, WM_LBUTTONUP, x2, y2, keys);
    }
    int PaneHeight() const
    {
        RECT client;
        ::GetClientRect(view->m_hwndCtrl, &client);
        return client.bottom;
    }
    void Relayout(int paneHeight)
    {
        view->m_nCtrlPaneHeight = paneHeight;
        RECT client;
        ::GetClientRect(view->GetHwnd(), &client);
        view->OnSize(SIZE_RESTORED, client.right, client.bottom);
    }

    CNoteView* view = nullptr;
};

TEST_F(ControllerSelect, HitTestingFindsTheBarsOfTheKindShown)
{
    AddController(0, 7, 100);     // 0: x 0..1, rows 27..127
    AddController(0, 10, 120);    // 1: another controller
    AddController(480, 7, 90, 1); // 2: another channel
    AddController(480, 7, 64);    // 3: x 120..121, rows 63..127
    view->SetControllerKind(3);
    view->m_nCtrlNumber = 7;
    view->m_nCtrlChannel = 0;
    ASSERT_EQ(132, PaneHeight());
    struct Case
    {
        int x, y, index;
    };
    const Case cases[] = {
        {0, 30, 0}, {1, 127, 0}, {2, 30, -1}, {0, 26, -1}, {0, 27, 0},
        {120, 70, 3}, {121, 63, 3}, {120, 62, -1}, {119, 100, -1},
    };
    for (const Case& c : cases)
    {
        CStream* stream = nullptr;
        int index = -2;
        long tick = -1;
        const bool found = view->HitTestValueBar(view->m_hwndCtrl, c.x, c.y, &stream, &index, &tick);
        EXPECT_EQ(c.index >= 0, found) << c.x << "," << c.y;
        EXPECT_EQ(c.index, index) << c.x << "," << c.y;
        EXPECT_EQ(found ? m_stream : nullptr, stream) << c.x << "," << c.y;
        EXPECT_EQ(view->XToTick(c.x), tick) << c.x << "," << c.y;
    }
    // The wheel: a centre value is one row high; the rest reach the centre.
    while (m_stream->GetLength() > 0)
        m_stream->RemoveAt(0);
    CEvent wheel(CEvent::Wheel);
    wheel.SetWheel(8192);
    m_stream->Append(wheel);
    wheel.SetTime(480);
    wheel.SetWheel(16383);
    m_stream->Append(wheel);
    view->SetControllerKind(1);
    const RECT centre = view->GetValueBarRect(m_stream, 0), top = view->GetValueBarRect(m_stream, 1);
    EXPECT_EQ(63, centre.top);
    EXPECT_EQ(64, centre.bottom);
    EXPECT_EQ(0, top.top);
    EXPECT_EQ(64, top.bottom);
    EXPECT_EQ(122, top.right);
}

TEST_F(ControllerSelect, ClicksReplaceOrToggleAndBandsReplaceAddOrToggle)
{
    AddNote(0, 60, 240, 100);   // 0: velocity bar x 0, from row 27
    AddNote(480, 62, 240, 50);  // 1: x 120, from row 77
    AddNote(960, 64, 240, 20);  // 2: x 240, from row 107
    view->OnCommand(NvToolSelect, nullptr, BN_CLICKED);
    ASSERT_NE(nullptr, dynamic_cast<CValueToolSelect*>(view->m_pValueTool));
    ASSERT_EQ(0, view->m_nCtrlKind);

    Click(121, 100);
    EXPECT_EQ("1", Selected());
    Click(1, 60);
    EXPECT_EQ("0", Selected()) << "a click without keys replaces";
    Click(241, 120, MK_SHIFT);
    EXPECT_EQ("0 2", Selected());
    Click(1, 60, MK_CONTROL);
    EXPECT_EQ("2", Selected()) << "Ctrl toggles a selected value off";
    EXPECT_EQ(nullptr, ::GetCapture()) << "a click on a value holds no capture";

    // Ticks 240..1000, values 37..67: only the velocity 50.
    Band(60, 60, 250, 90);
    EXPECT_EQ("1", Selected());
    EXPECT_EQ(CValueToolSelect::Idle, static_cast<CValueToolSelect*>(view->m_pValueTool)->m_state);
    Band(300, 0, 0, 125, MK_SHIFT); // drawn right to left: every value
    EXPECT_EQ("0 1 2", Selected());
    Band(0, 0, 130, 125, MK_CONTROL);
    EXPECT_EQ("2", Selected()) << "Ctrl toggles the values inside the band";
    // Escape and a lost capture end a band without selecting.
    Mouse(view->m_hwndCtrl, WM_LBUTTONDOWN, 0, 0, MK_LBUTTON);
    Mouse(view->m_hwndCtrl, WM_MOUSEMOVE, 300, 125, MK_LBUTTON);
    view->m_pValueTool->OnMouseUp(view->m_hwndCtrl, 0, 0, kNoteGestureCancel);
    EXPECT_EQ("2", Selected());
    EXPECT_EQ(nullptr, ::GetCapture());
    Mouse(view->m_hwndCtrl, WM_LBUTTONDOWN, 0, 0, MK_LBUTTON);
    ::SendMessageA(view->m_hwndCtrl, WM_CANCELMODE, 0, 0);
    EXPECT_EQ("2", Selected());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(ControllerSelect, ThePaneScrollsOverTheValuesWhenTheyDoNotFit)
{
    Relayout(64);
    ASSERT_EQ(64, PaneHeight());
    view->UpdateValueScrollBar();
    int lo = -1, hi = -1;
    ::GetScrollRange(view->m_hwndCtrlScroll, SB_CTL, &lo, &hi);
    EXPECT_TRUE(::IsWindowEnabled(view->m_hwndCtrlScroll));
    EXPECT_EQ(0, lo);
    EXPECT_EQ(63, hi);
    EXPECT_EQ(0, view->ScrollValues(SB_LINEUP, 0)) << "already at the top";
    EXPECT_EQ(1, view->ScrollValues(SB_LINEDOWN, 0));
    EXPECT_EQ(126, view->m_nCtrlTopValue);
    EXPECT_EQ(1, ::GetScrollPos(view->m_hwndCtrlScroll, SB_CTL));
    // The scroll bar's own messages reach the pane through the view window.
    ::SendMessageA(view->GetHwnd(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0),
                   reinterpret_cast<LPARAM>(view->m_hwndCtrlScroll));
    EXPECT_EQ(64, view->m_nCtrlTopValue);
    EXPECT_EQ(0, view->ScrollValues(SB_LINEDOWN, 0)) << "already at the bottom";
    ::SendMessageA(view->GetHwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10),
                   reinterpret_cast<LPARAM>(view->m_hwndCtrlScroll));
    EXPECT_EQ(117, view->m_nCtrlTopValue);

    // Fully open, the whole range fits: no scrolling, the top at the maximum.
    Relayout(132);
    EXPECT_EQ(127, view->m_nCtrlTopValue);
    EXPECT_FALSE(::IsWindowEnabled(view->m_hwndCtrlScroll));
    EXPECT_EQ(0, view->ScrollValues(SB_LINEDOWN, 0));
}

// A record stream the tests hand the view in place of the transport's.
CStream* g_recording = nullptr;
CStream* testRecordStream()
{
    return g_recording;
}

class LiveRecordingDrawing : public ControllerSelect
{
protected:
    void SetUp() override
    {
        ControllerSelect::SetUp();
        SetRecordStreamSource(&testRecordStream);
        // The pixels are read back from the screen: the frame must be shown.
        ::ShowWindow(m_frame, SW_SHOWNORMAL);
        ::InvalidateRect(view->m_hwndNotes, nullptr, TRUE);
        ::UpdateWindow(view->m_hwndNotes);
    }
    void TearDown() override
    {
        g_recording = nullptr;
        SetRecordStreamSource(nullptr);
        ControllerSelect::TearDown();
    }
    COLORREF Pixel(int x, int key) const
    {
        HDC dc = ::GetDC(view->m_hwndNotes);
        const COLORREF c = ::GetPixel(dc, x, view->KeyToY(key) + view->RowHeight() / 2);
        ::ReleaseDC(view->m_hwndNotes, dc);
        return c;
    }
};

TEST_F(LiveRecordingDrawing, AHeldNoteGrowsUpToNowAndOnlyTheViewsTrackIsDrawn)
{
    CEvent held(CEvent::Note);
    held.SetKey(60);
    held.SetDur(0xFFFF);
    held.SetVel(100);
    m_stream->Append(held);
    const COLORREF background = Pixel(100, 60), background62 = Pixel(100, 62);
    view->m_tickNow = 0;
    g_recording = m_stream;
    view->OnNowChanged(240); // x 60
    EXPECT_NE(background, Pixel(30, 60)) << "drawn up to Now";
    EXPECT_EQ(background, Pixel(100, 60)) << "not past Now";
    view->OnNowChanged(480); // x 120
    EXPECT_NE(background, Pixel(100, 60)) << "the held note grows";
    EXPECT_EQ(background62, Pixel(100, 62));

    // A take of another track draws nothing here.
    CTrack* other = CTrack::Create(Song(), 1);
    CStream* otherTake = CStream::Create(other, 16, CStream::RecordInTrack);
    held.SetKey(62);
    otherTake->Append(held);
    g_recording = otherTake;
    view->OnNowChanged(600);
    EXPECT_EQ(background62, Pixel(100, 62));
}

TEST_F(LiveRecordingDrawing, ATakeReplacedAtTheSameAddressIsDrawnFromItsStart)
{
    // A take of eight finished notes is drawn, and the view moves past them.
    for (int i = 0; i < 8; ++i)
        AddNote(i * 30L, 60, 20);
    g_recording = m_stream;
    view->m_tickNow = 0;
    view->OnNowChanged(480);
    // The take goes away (undo) and the engine's next take, shorter, lies at
    // the same address: its first note must still be drawn.
    m_stream->RemoveAll();
    CEvent held(CEvent::Note);
    held.SetTime(600);
    held.SetKey(64);
    held.SetDur(0xFFFF);
    held.SetVel(100);
    m_stream->Append(held);
    const COLORREF background = Pixel(170, 64);
    view->OnNowChanged(720); // x 180
    EXPECT_NE(background, Pixel(170, 64));
    // Recording stopped: nothing is drawn any more.
    g_recording = nullptr;
    const COLORREF later = Pixel(200, 64);
    view->OnNowChanged(900);
    EXPECT_EQ(later, Pixel(200, 64));
}

} // namespace
