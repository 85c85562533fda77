// The panel view in a frame of the test's own: the automatic track panel,
// mouse and keys on its client window, following playback, MIDI input,
// Snapshot and widget recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "seqeng/realtime/monitor/MidiInputMonitor.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/panels/bitmaps/SharedBitmapDraw.h"
#include "src32/wnx/panels/bindings/CommandBinding.h"
#include "src32/wnx/panels/input/PanelMidiInput.h"
#include "src32/wnx/panels/recording/WidgetRecording.h"
#include "src32/wnx/panels/view/AutoTrackPanel.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/panels/widgets/WidgetGeometry.h"
#include "src32/wnx/panels/tests/model/ControlEvents.h"
#include "src32/wnx/panels/tests/model/PanelSamples.h"
#include "src32/wnx/panels/tests/view/PanelViewFixture.h"
#include "src32/wnx/panels/tests/view/TwoPixelDib.h"
#include "src32/wnx/panels/widgets/WidgetGroups.h"
#include "src32/wnx/panels/widgets/WidgetKinds.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/layouts/LayoutFiles.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "src32/wnx/shell/loop/ThreadMsg.h"
#include "src32/kscape/tests/XdoInput.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Drives panel views through window messages, MIDI monitor calls and direct widget calls, then
// checks the widgets' values, the events the fixture's host collects in sent, the undo steps and
// the song's events. A test makes its tracks first, opens a panel over them, finds widgets by
// column and label, and clicks at points worked out from their face rectangles. The playing flag
// and the song's Now are shared state, so the order in which a test sets them decides what a click
// records. Further suites draw bitmaps into a memory DC, run command bindings, and send real input
// through the X display.
class PanelViewTest : public PanelViewFixture
{
protected:
    // The column of a track: its cluster.
    CWCluster* Column(CPanelView* view, int index)
    {
        // The cast is unchecked. It holds for an automatic panel, whose root has one cluster per
        // track as its children; a loaded record can put plain widgets there, and those are looked
        // up from the root with Labelled instead.
        return static_cast<CWCluster*>(view->GetRootCluster()->GetChild(index));
    }
    // Searches the cluster's direct children only and returns the first match, or null when there
    // is none. Children without a label are passed over before a string is built from the pointer.
    CWidget* Labelled(CWCluster* column, const char* label)
    {
        for (int i = 0; i < column->GetChildCount(); ++i)
            if (column->GetChild(i)->GetLabel() && std::string(column->GetChild(i)->GetLabel()) == label)
                return column->GetChild(i);
        return nullptr;
    }
    std::string Labels(CWCluster* column)
    {
        std::string text;
        for (int i = 0; i < column->GetChildCount(); ++i)
            text += std::string(text.empty() ? "" : ",") + column->GetChild(i)->GetLabel();
        return text;
    }
    // SendMessage returns only after the window has handled the message, so a test can check the
    // widget on its next line. The casts to WORD keep the low 16 bits of a negative coordinate,
    // which the receiver can read back as signed.
    static void Mouse(HWND window, UINT message, int x, int y, UINT keys = 0)
    {
        ::SendMessageA(window, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    // The press carries MK_LBUTTON and the release does not, as real mouse messages report the
    // button's state. Extra keys such as MK_CONTROL are held through both.
    static void Click(HWND window, int x, int y, UINT keys = 0)
    {
        Mouse(window, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
        Mouse(window, WM_LBUTTONUP, x, y, keys);
    }
    // Uses the face rather than the bounds, because the bounds also take in room around the face
    // where a click only moves the focus. Half the width is added to the left edge, so an odd
    // width rounds down.
    static POINT Centre(CWidget* w)
    {
        return {w->faceRect.left + (w->faceRect.right - w->faceRect.left) / 2,
                w->faceRect.top + (w->faceRect.bottom - w->faceRect.top) / 2};
    }
    static void PumpThreadMessages()
    {
        MSG msg;
        // Runs until the queue is empty and does not wait for more. MIDI input reaches the widgets
        // only through here, so a test that feeds the monitor has to call this before it checks a
        // value.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // A message posted to the thread has no window, and DispatchMessage would have nowhere
            // to deliver it. Such messages go to the thread dispatcher first, and those it does
            // not take fall through.
            if (!msg.hwnd && DispatchThreadMsg(msg))
                continue;
            ::DispatchMessageA(&msg);
        }
    }
};

TEST_F(PanelViewTest, ColumnsFollowTheTracksInOrderWithTheirKindsWidgets)
{
    CTrack* two = Track(2);
    CTrack* five = Track(5, 0, "Bass");
    CTrack* nine = Track(9, -1);
    // The tracks are offered out of order on purpose: the columns must come out by track number.
    // Captions count from 1, so number 2 shows as "Track 3", while a track with a name shows the
    // name.
    CPanelView* view = Open({nine, two, five});
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(3, view->GetRootCluster()->GetChildCount());
    EXPECT_STREQ("Track 3", Column(view, 0)->GetLabel());
    EXPECT_STREQ("Bass", Column(view, 1)->GetLabel());
    EXPECT_STREQ("Track 10", Column(view, 2)->GetLabel());
    EXPECT_EQ("Mute,Chorus,Reverb,Pan,Volume", Labels(Column(view, 0)));
    // Port -1 makes this an audio track, which gets Arm where the others have Chorus and Reverb.
    EXPECT_EQ("Mute,Arm,Pan,Volume", Labels(Column(view, 2)));
    EXPECT_EQ(Column(view, 0)->bounds.right, Column(view, 1)->bounds.left);
    EXPECT_EQ(Column(view, 1)->bounds.right, Column(view, 2)->bounds.left);
    // The value's name is built from the 1-based track number, like the caption: Track(2) gives
    // Track3Volume.
    EXPECT_STREQ("Track3Volume", Labelled(Column(view, 0), "Volume")->GetValueFormulaText());
    EXPECT_EQ(127, Labelled(Column(view, 0), "Volume")->GetValueRaw());
    EXPECT_EQ(64, Labelled(Column(view, 1), "Pan")->GetValueRaw());
    EXPECT_EQ(-1, Labelled(Column(view, 2), "Arm")->low);
    // Arm's upper value is the track's 0-based number, 9, although its caption says Track 10.
    EXPECT_EQ(9, Labelled(Column(view, 2), "Arm")->high);
    // Building the panel sent nothing.
    EXPECT_TRUE(sent.empty());
    // The fader is sized by the screen's height.
    const int unit = Labelled(Column(view, 0), "Pan")->bounds.bottom - Labelled(Column(view, 0), "Pan")->bounds.top;
    // The expected height comes from the panel code's own function, fed with the height of the Pan
    // widget, so the check holds on a screen of whatever height the test runs on.
    EXPECT_EQ(AutoPanelFaderHeightForTest(unit), Labelled(Column(view, 0), "Volume")->bounds.bottom -
                                                     Labelled(Column(view, 0), "Volume")->bounds.top);
    ::ShowWindow(m_frame, SW_SHOWNORMAL);
    ::UpdateWindow(m_frame);
    const std::wstring shot = vlwtest::SaveWindowShot(view->GetHwnd(), L"panel-tracks-2-5-9");
    // All the checks are done by now; the skip only records that no picture could be saved.
    if (shot.empty())
        GTEST_SKIP() << "no picture here (no display)";
}

// A new panel's window is sized to show the whole root cluster, so that it
// opens without scroll bars, even when both bars were up for a moment
// while it was being sized (each taking the room the other needs); a
// window too small for the panel gets both bars over what it hides.
TEST_F(PanelViewTest, ScrollBarsShowOnlyWhatTheWindowHides)
{
    CPanelView* view = Open({Track(2), Track(5), Track(9, -1)});
    ASSERT_NE(nullptr, view);
    HWND client = ::GetWindow(view->GetFrameWindow(), GW_CHILD);
    char name[16] = "";
    // The comma operator fills name before it is compared. The walk covers the frame's direct
    // children until one has the class PV.2, and ends with null if none has, which the assert
    // below catches.
    while (client && (::GetClassNameA(client, name, sizeof name), std::string(name) != "PV.2"))
        client = ::GetWindow(client, GW_HWNDNEXT);
    ASSERT_NE(nullptr, client);
    const PanelRect root = view->GetRootCluster()->bounds;
    const auto bars = [&] { return ::GetWindowLongA(client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
    RECT shown = {};
    ::GetClientRect(client, &shown);
    EXPECT_GE(shown.right, root.right);
    EXPECT_GE(shown.bottom, root.bottom);
    EXPECT_EQ(0, bars());

    ::SetScrollRange(client, SB_HORZ, 0, 50, TRUE);
    ::SetScrollRange(client, SB_VERT, 0, 50, TRUE);
    // Setting a range of 0 to 50 raises a bar by hand. Without this assert the next check could
    // pass even if UpdateScrollBars had removed nothing.
    ASSERT_EQ(WS_HSCROLL | WS_VSCROLL, bars());
    view->UpdateScrollBars(SB_VERT);
    EXPECT_EQ(0, bars());

    // Taking 40 pixels off the width and 60 off the height makes the window too small both ways.
    // SetWindowPos delivers the size messages before it returns, so the bars can be checked
    // straight after it.
    RECT frame = {};
    ::GetWindowRect(view->GetFrameWindow(), &frame);
    ::SetWindowPos(view->GetFrameWindow(), nullptr, 0, 0, (frame.right - frame.left) - 40,
                   (frame.bottom - frame.top) - 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(WS_HSCROLL | WS_VSCROLL, bars());
    ::GetClientRect(client, &shown);
    int low = 0, high = 0;
    ::GetScrollRange(client, SB_HORZ, &low, &high);
    // The range is exactly what stays hidden, measured after the bars have taken their own room,
    // which is why the client rectangle is read again first. A root 200 wide in a client area 150
    // wide would scroll from 0 to 50.
    EXPECT_EQ(root.right - shown.right, high);
    ::GetScrollRange(client, SB_VERT, &low, &high);
    EXPECT_EQ(root.bottom - shown.bottom, high);
}

TEST_F(PanelViewTest, WithoutTracksNoWindowOpens)
{
    // The track is in the song but is not offered by the active view. A panel is built from the
    // offered tracks, so with none of them there is no window, no entry in PanelViews and no MIDI
    // input attached.
    Track(1);
    EXPECT_EQ(nullptr, Open({}));
    EXPECT_TRUE(PanelViews().empty());
    EXPECT_FALSE(IsPanelInputAttached());
}

TEST_F(PanelViewTest, AKnobClickedAtItsAnglesTakesTheirValuesAndSendsThem)
{
    CPanelView* view = Open({Track(0)});
    ASSERT_NE(nullptr, view);
    CWidget* chorus = Labelled(Column(view, 0), "Chorus");
    const POINT c = Centre(chorus);
    HWND client = view->GetClientWindow();
    // Checks first that the click point really belongs to the knob, so that a layout change shows
    // up here, with its rectangles, and not as a wrong value further down.
    ASSERT_EQ(chorus, view->GetRootCluster()->HitTest(c.x - 5, c.y))
        << chorus->faceRect.left << "," << chorus->faceRect.top << "," << chorus->faceRect.right << ","
        << chorus->faceRect.bottom << " bounds " << chorus->bounds.left << "," << chorus->bounds.top << ","
        << chorus->bounds.right << "," << chorus->bounds.bottom;
    // The values fit a clockwise sweep of 270 degrees that starts at the lower left, rounded down.
    // Left is 45 degrees in, 127 * 45 / 270 = 21; up is 135 degrees in and gives 63; right is 225
    // degrees in and gives 105. In the gap at the bottom, straight down takes the high end, 127,
    // and one pixel to the left of it takes the low end, 0.
    const struct
    {
        int dx, dy, value;
    } rows[] = {{-5, 0, 21}, {0, -5, 63}, {5, 0, 105}, {0, 5, 127}, {-1, 5, 0}};
    std::string expected;
    for (const auto& row : rows)
    {
        Click(client, c.x + row.dx, c.y + row.dy);
        EXPECT_EQ(row.value, chorus->GetValueRaw()) << row.dx << "," << row.dy;
        expected += (expected.empty() ? "" : " ") + std::string("93:") + std::to_string(row.value);
    }
    // Five clicks give five messages: the release at the same point adds none to the one the press
    // sent.
    EXPECT_EQ(expected, Controllers());
}

TEST_F(PanelViewTest, AFineSliderStepsOneValuePerPixelAndAnUnavailableWidgetBeeps)
{
    CPanelView* view = Open({Track(0)});
    ASSERT_NE(nullptr, view);
    auto* volume = static_cast<CWSlider*>(Labelled(Column(view, 0), "Volume"));
    // A range of 0 to 16383 has far more values than the slider has pixels, which is the case
    // where fine steps matter. The link range is widened with it, and SetBounds is called again
    // with the same rectangle before the geometry is read for the click position.
    volume->low = volume->linkLow = 0;
    volume->high = volume->linkHigh = 16383;
    volume->SetBounds(volume->bounds.left, volume->bounds.top, volume->bounds.right - volume->bounds.left,
                      volume->bounds.bottom - volume->bounds.top);
    HWND client = view->GetClientWindow();
    const int x = Centre(volume).x;
    const int y = SliderPositionOfValue(volume->geometry, 0, 16383, 8000);
    Mouse(client, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    const int start = volume->GetValueRaw();
    for (int step = 1; step <= 5; ++step)
    {
        // Each move reports the same y - 1 and still counts as one more step up, so travel is
        // measured from the press position and not from the move before. The later move to y + 1
        // is one step down, which leaves start + 4.
        Mouse(client, WM_MOUSEMOVE, x, y - 1, MK_LBUTTON);
        EXPECT_EQ(start + step, volume->GetValueRaw());
    }
    Mouse(client, WM_MOUSEMOVE, x, y + 1, MK_LBUTTON);
    EXPECT_EQ(start + 4, volume->GetValueRaw());
    Mouse(client, WM_LBUTTONUP, x, y);
    EXPECT_EQ(nullptr, view->GetCaptureWidget());

    CWidget* pan = Labelled(Column(view, 0), "Pan");
    pan->SetAvailableRaw(0);
    // Taken after the drag, whose own messages may already be in the list, so that the last check
    // counts only what the refused click sent.
    const size_t before = sent.size();
    Click(client, Centre(pan).x - 5, Centre(pan).y);
    EXPECT_EQ(1, beeps);
    EXPECT_EQ(64, pan->GetValueRaw());
    EXPECT_EQ(before, sent.size());
}

TEST_F(PanelViewTest, KeysStepTheFocusWidgetWithinItsWindowAndCtrlClicksLink)
{
    CPanelView* view = Open({Track(0), Track(1)});
    ASSERT_NE(nullptr, view);
    HWND client = view->GetClientWindow();
    CWidget* pan = Labelled(Column(view, 0), "Pan");
    CWidget* otherPan = Labelled(Column(view, 1), "Pan");
    // A click outside the face only takes the focus.
    Click(client, pan->bounds.left + 1, pan->bounds.bottom - 2);
    EXPECT_EQ(pan, view->GetFocusWidget());
    EXPECT_EQ(64, pan->GetValueRaw());
    ::SendMessageA(client, WM_CHAR, '+', 0);
    ::SendMessageA(client, WM_CHAR, ']', 0);
    // Plus steps by 1 and the closing bracket by 10: 64 + 1 + 10 = 75.
    EXPECT_EQ(75, pan->GetValueRaw());
    ::SendMessageA(client, WM_CHAR, '-', 0);
    EXPECT_EQ(74, pan->GetValueRaw());
    pan->SetValue(127, 1, nullptr, 0);
    ::SendMessageA(client, WM_CHAR, '+', 0);
    // At the top of its range the widget stays at 127 instead of wrapping or running over.
    EXPECT_EQ(127, pan->GetValueRaw());

    // A click with Ctrl joins the clicked widget to the group of the focus widget, and the same
    // click again takes it out.
    Click(client, otherPan->bounds.left + 1, otherPan->bounds.bottom - 2, MK_CONTROL);
    EXPECT_TRUE(IsInGroup(pan, otherPan));
    ::SendMessageA(client, WM_CHAR, '[', 0);
    // The opening bracket steps down by 10, from 127 to 117, and the linked knob moves too. Of
    // that one the test asks only that it has left its starting value.
    EXPECT_EQ(117, pan->GetValueRaw());
    EXPECT_NE(64, otherPan->GetValueRaw());
    Click(client, otherPan->bounds.left + 1, otherPan->bounds.bottom - 2, MK_CONTROL);
    EXPECT_FALSE(IsInGroup(pan, otherPan));
}

TEST_F(PanelViewTest, WidgetsFollowTheTracksEventsAtEachNow)
{
    CTrack* track = Track(0);
    // Controller 7 is 100 from time 0 and 50 from time 480; controller 10 is 20 from time 240. Now
    // 300 therefore shows volume 100 and pan 20, and Now 600 shows volume 50.
    AddControlEvent(track, 0, 7, 100);
    AddControlEvent(track, 240, 10, 20);
    AddControlEvent(track, 480, 7, 50);
    CPanelView* view = Open({track});
    ASSERT_NE(nullptr, view);
    CWidget* volume = Labelled(Column(view, 0), "Volume");
    CWidget* pan = Labelled(Column(view, 0), "Pan");
    HWND frame = view->GetHwnd();
    ::SendMessageA(frame, WM_UPDATEHINT, HINT_NOW, 300);
    EXPECT_EQ(100, volume->GetValueRaw());
    EXPECT_EQ(20, pan->GetValueRaw());
    ::SendMessageA(frame, WM_UPDATEHINT, HINT_NOW, 600);
    EXPECT_EQ(50, volume->GetValueRaw());
    // Back in time: everything is read again from the start.
    ::SendMessageA(frame, WM_UPDATEHINT, HINT_NOW, 100);
    EXPECT_EQ(100, volume->GetValueRaw());
    // A dragged widget ignores playback.
    view->SetCaptureWidget(volume);
    ::SendMessageA(frame, WM_UPDATEHINT, HINT_NOW, 600);
    EXPECT_EQ(100, volume->GetValueRaw());
    // The capture is given up before the next hint, so that only the update mode can be what holds
    // the volume at 100; at Now 700 the track would give 50.
    view->SetCaptureWidget(nullptr);
    // With Update off neither playback nor input moves anything.
    view->SetUpdateMode(0);
    ::SendMessageA(frame, WM_UPDATEHINT, HINT_NOW, 700);
    EXPECT_EQ(100, volume->GetValueRaw());
}

TEST_F(PanelViewTest, MidiInputMovesMatchingWidgetsOnTheMainThread)
{
    CPanelView* view = Open({Track(0)});
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(IsPanelInputAttached());
    CWidget* reverb = Labelled(Column(view, 0), "Reverb");
    CWidget* mute = Labelled(Column(view, 0), "Mute");
    // A short message is packed with the status in the low byte, then the controller number, then
    // the value: here channel 1, controller 91, value 77.
    CMidiInputMonitor::OnData(0xB0 | (91 << 8) | (77 << 16));
    // The monitor's call only queues the input. Widgets change when the main thread handles its
    // messages, never inside the call.
    EXPECT_EQ(0, reverb->GetValueRaw()) << "nothing before the main thread's loop";
    PumpThreadMessages();
    EXPECT_EQ(77, reverb->GetValueRaw());
    // A program change moves nothing.
    CMidiInputMonitor::OnData(0xC0 | (5 << 8));
    PumpThreadMessages();
    EXPECT_EQ(77, reverb->GetValueRaw());

    // A lamp bound to a system-exclusive message.
    CWidget* lamp = CreateWidgetOfKind(WidgetLed, view, Column(view, 0));
    // Widget track numbers count from 1, so 1 means the track made with Track(0).
    lamp->SetTrackNumber(1);
    // The name Lamp takes the place of a byte in the message, and the formula of the same name
    // shows what arrived there. F0 41 33 F7 therefore sets the lamp to 0x33.
    lamp->mainAction.Compile(ActionSysx, nullptr, "0xF0 0x41 Lamp 0xF7", nullptr, 0, 0);
    lamp->SetValueFormula("Lamp");
    const BYTE a[] = {0xF0, 0x41}, b[] = {0x33}, c[] = {0xF7};
    // One message comes in three pieces, and it can be matched only once the closing F7 has
    // arrived.
    CMidiInputMonitor::OnSysxData(a, 2);
    CMidiInputMonitor::OnSysxData(b, 1);
    CMidiInputMonitor::OnSysxData(c, 1);
    PumpThreadMessages();
    EXPECT_EQ(0x33, lamp->GetValueRaw());
    // A short message between the chunks drops the message.
    const BYTE b2[] = {0x22};
    // The controller message cuts off the piece F0 41, so the later 22 and F7 have no beginning to
    // belong to. The lamp keeps 0x33, while the controller message itself still gets through and
    // sets the reverb to 10.
    CMidiInputMonitor::OnSysxData(a, 2);
    CMidiInputMonitor::OnData(0xB0 | (91 << 8) | (10 << 16));
    CMidiInputMonitor::OnSysxData(b2, 1);
    CMidiInputMonitor::OnSysxData(c, 1);
    PumpThreadMessages();
    EXPECT_EQ(0x33, lamp->GetValueRaw());
    EXPECT_EQ(10, reverb->GetValueRaw());
    (void)mute;

    // Update off: input is ignored.
    view->SetUpdateMode(0);
    CMidiInputMonitor::OnData(0xB0 | (91 << 8) | (99 << 16));
    PumpThreadMessages();
    EXPECT_EQ(10, reverb->GetValueRaw());

    ::DestroyWindow(view->GetHwnd());
    // Closing the only open panel detaches the input again.
    EXPECT_FALSE(IsPanelInputAttached());
}

TEST_F(PanelViewTest, NoteOffsAndSilentNoteOnsReachWidgetsAsVelocityZero)
{
    CPanelView* view = Open({Track(0)});
    ASSERT_NE(nullptr, view);
    CWidget* lamp = CreateWidgetOfKind(WidgetLed, view, Column(view, 0));
    lamp->SetTrackNumber(1);
    lamp->mainAction.Compile(ActionNote, nullptr, "60", "Lamp", 0, 0);
    lamp->SetValueFormula("Lamp");
    // The rows build on each other: every value is what the lamp shows after all the messages so
    // far. The off on another channel leaves the 90 of the row before, and key 61 leaves the 0. A
    // release velocity such as 64 is not shown, since an off counts as 0.
    const struct
    {
        DWORD message;
        int value;
    } steps[] = {
        {0x90 | (60 << 8) | (100 << 16), 100}, // on
        {0x80 | (60 << 8) | (64 << 16), 0},    // off, with a release velocity
        {0x90 | (60 << 8) | (90 << 16), 90},   // on again
        {0x81 | (60 << 8), 90},                // another channel's off
        {0x90 | (60 << 8), 0},                 // on with velocity 0
        {0x90 | (61 << 8) | (70 << 16), 0},    // another key
    };
    for (const auto& step : steps)
    {
        CMidiInputMonitor::OnData(step.message);
        PumpThreadMessages();
        EXPECT_EQ(step.value, lamp->GetValueRaw()) << std::hex << step.message;
    }
}

TEST_F(PanelViewTest, SnapshotIsOneUndoStepAndDoesNothingWhilePlaying)
{
    CTrack* track = Track(0);
    CPanelView* view = Open({track});
    ASSERT_NE(nullptr, view);
    ActivePanelView = view;
    Song()->SetNow(960);
    Labelled(Column(view, 0), "Reverb")->SetValue(40, 1, nullptr, 0);
    // Counted after the reverb has been set, so that whatever SetValue adds to the history is not
    // taken for the snapshot's work.
    const int steps = GetUndoActionCount();
    HWND snapshot = ::GetDlgItem(view->GetHwnd(), kPanelSnapshotButton);
    g_bPlaying = 1;
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(kPanelSnapshotButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(snapshot));
    EXPECT_EQ(steps, GetUndoActionCount());
    g_bPlaying = 0;
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(kPanelSnapshotButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(snapshot));
    // The panel has five widgets with values, yet the snapshot adds a single step, so one undo
    // takes all of it back.
    ASSERT_EQ(steps + 1, GetUndoActionCount());
    EXPECT_STREQ("Fader Snapshot", GetUndoActionAt(GetUndoActionCount() - 1)->GetName());
    // The reverb's value is now an event at Now.
    CStream* stream = track->GetStreams()->GetAt(0);
    // Without this flag the loop would also pass on a stream that has no controller 91 event at
    // all.
    bool found = false;
    for (int i = 0; i < stream->GetLength(); ++i)
    {
        const CEvent e = stream->GetAt(i);
        if (e.GetType() == CEvent::Control && e.GetCtrlNum() == 91)
        {
            found = true;
            EXPECT_EQ(960, e.GetTime());
            EXPECT_EQ(40, e.GetCtrlVal());
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(PanelViewTest, OverlappingTakesApplyNewestFirstAsOneRecordingStep)
{
    CTrack* track = Track(0);
    CPanelView* view = Open({track});
    ASSERT_NE(nullptr, view);
    // BM_SETCHECK changes the button's look but sends its parent no notification, so the click's
    // WM_COMMAND is sent by hand. The view reads its record mode from that, and the assert makes
    // sure it did.
    HWND record = ::GetDlgItem(view->GetHwnd(), kPanelRecordButton);
    ::SendMessageA(record, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(kPanelRecordButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(record));
    ASSERT_EQ(1, view->GetRecordMode());
    CWidget* reverb = Labelled(Column(view, 0), "Reverb");
    const POINT c = Centre(reverb);
    HWND client = view->GetClientWindow();
    // While the song plays in record mode, a take starts with the press and ends with the release,
    // at the Now of each. The moves between the two are made by setting Now directly.
    g_bPlaying = 1;
    // The first take: 100..500, pointing left (21).
    Song()->SetNow(100);
    Mouse(client, WM_LBUTTONDOWN, c.x - 5, c.y, MK_LBUTTON);
    Song()->SetNow(500);
    Mouse(client, WM_LBUTTONUP, c.x - 5, c.y);
    // The second (a loop): 300..400, pointing right (105).
    Song()->SetNow(300);
    Mouse(client, WM_LBUTTONDOWN, c.x + 5, c.y, MK_LBUTTON);
    Song()->SetNow(400);
    Mouse(client, WM_LBUTTONUP, c.x + 5, c.y);
    // Both takes are only held so far. They reach the track in EndPanelRecordings, which is called
    // once playing has stopped.
    EXPECT_EQ(2, WidgetTakeCount());
    const int steps = GetUndoActionCount();
    g_bPlaying = 0;
    EndPanelRecordings();
    EXPECT_EQ(0, WidgetTakeCount());
    // Two takes, but one undo step for the whole recording.
    ASSERT_EQ(steps + 1, GetUndoActionCount());
    EXPECT_STREQ("Recording", GetUndoActionAt(GetUndoActionCount() - 1)->GetName());
    // The newer take went in first; the older one's removal over 100..500
    // then took it out again, and the older event stays.
    std::string events;
    CStream* stream = track->GetStreams()->GetAt(0);
    for (int i = 0; i < stream->GetLength(); ++i)
    {
        const CEvent e = stream->GetAt(i);
        if (e.GetType() == CEvent::Control && e.GetCtrlNum() == 91)
            events += (events.empty() ? "" : " ") + std::to_string(e.GetTime()) + ":" + std::to_string(e.GetCtrlVal());
    }
    EXPECT_EQ("100:21", events);
}

} // namespace

namespace {

// Record data as a file brings it, read into an open panel.
int LoadIntoPanel(CPanelView* view, const std::vector<uint8_t>& data)
{
    // The whole data is offered as one panel state under the panel factory's class id, as a stored
    // view would be. A result of 1 means it was read, and the panel's former widgets are replaced.
    ByteFile file(data);
    GUID guid;
    GetPanelViewFactory().GetClassGuid(&guid);
    return view->LoadState(&file, &guid, static_cast<long>(data.size()), 0);
}

TEST_F(PanelViewTest, TextsAskingForHugeWidthsArePaintedAndSentCutToTheirLines)
{
    CPanelView* view = Open({Track(0)});
    ASSERT_NE(nullptr, view);
    CPanelModel source;
    // The width asks for almost ten million characters. Formatting must stop at its buffer,
    // whatever a stored label demands.
    CWidget* text = panelsamples::Make(source, WidgetText, nullptr, 100, 10, "Level %9999999d");
    text->SetValueFormula("Level");
    CWidget* cue = panelsamples::Make(source, WidgetButton, nullptr, 150, 10, "Cue");
    cue->mainAction.Compile(ActionMci, nullptr, "play %.9999999d|%-9999999d", nullptr, 0, 0);
    cue->SetValueFormula("Level");
    cue->SetTrackNumber(1);
    ASSERT_EQ(1, LoadIntoPanel(view, panelsamples::SaveRecord(source, nullptr)));
    ::MoveWindow(view->GetHwnd(), 0, 0, 640, 400, TRUE);
    // The loaded widgets hang directly under the root, so the search starts there and not in a
    // column.
    CWidget* shown = Labelled(view->GetRootCluster(), "Cue");
    ASSERT_NE(nullptr, shown);
    shown->SetValue(5, 1, nullptr, 0);
    // The text widget formats its label at every paint.
    ::RedrawWindow(view->GetClientWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(::IsWindow(view->GetHwnd()));
    ASSERT_EQ(1u, sent.size());
    // "play " is 5 characters and 251 zeros follow, so the text is cut at 256. The precision pads
    // with zeros on the left; the digit 5 and everything after the bar lie beyond the cut.
    EXPECT_EQ("play " + std::string(251, '0'), sent[0].event.GetText());
}

TEST_F(PanelViewTest, MovesOfAPanelClosedOrReloadedWhilePlayingAreDroppedAtTheStop)
{
    CTrack* track = Track(0);
    GUID guid;
    GetPanelViewFactory().GetClassGuid(&guid);
    for (const bool reload : {false, true})
    {
        SCOPED_TRACE(reload ? "reloaded" : "closed");
        CPanelView* recorder = Open({track});
        // A second panel stays open, so the recorder is not the last one when it is destroyed.
        CPanelView* other = Open({track});
        ASSERT_NE(nullptr, recorder);
        ASSERT_NE(nullptr, other);
        ByteFile saved;
        // Saved before the recording, so the reload below reads the same widgets back in place of
        // the ones that were moved.
        ASSERT_EQ(1, recorder->SaveState(&saved));
        HWND record = ::GetDlgItem(recorder->GetHwnd(), kPanelRecordButton);
        ::SendMessageA(record, BM_SETCHECK, BST_CHECKED, 0);
        ::SendMessageA(recorder->GetHwnd(), WM_COMMAND, MAKEWPARAM(kPanelRecordButton, BN_CLICKED),
                       reinterpret_cast<LPARAM>(record));
        ASSERT_EQ(1, recorder->GetRecordMode());
        const POINT c = Centre(Labelled(Column(recorder, 0), "Reverb"));
        g_bPlaying = 1;
        Song()->SetNow(100);
        Mouse(recorder->GetClientWindow(), WM_LBUTTONDOWN, c.x - 5, c.y, MK_LBUTTON);
        Song()->SetNow(500);
        Mouse(recorder->GetClientWindow(), WM_LBUTTONUP, c.x - 5, c.y);
        ASSERT_EQ(1, WidgetTakeCount());
        if (reload)
        {
            // Saving leaves the file position at the end, so the file is rewound before it is
            // read.
            saved.Seek(0, CFile::FromStart);
            ASSERT_EQ(1, recorder->LoadState(&saved, &guid, static_cast<long>(saved.data.size()), 0));
        }
        else
        {
            ::DestroyWindow(recorder->GetHwnd());
        }
        const int steps = GetUndoActionCount();
        g_bPlaying = 0;
        EndPanelRecordings();
        EXPECT_EQ(0, WidgetTakeCount());
        // Ending the recording must both forget the take and leave no trace of it: no undo step
        // here, and no controller event in the track below.
        EXPECT_EQ(steps, GetUndoActionCount());
        CStream* stream = track->GetStreams()->GetAt(0);
        for (int i = 0; i < stream->GetLength(); ++i)
            EXPECT_NE(CEvent::Control, stream->GetAt(i).GetType());
        // Loops over a copy, because destroying a panel takes it out of the set that PanelViews
        // returns. The panels are closed so that the second pass starts with none.
        for (CPanelView* view : std::set<CPanelView*>(PanelViews()))
            ::DestroyWindow(view->GetHwnd());
    }
}

TEST_F(PanelViewTest, TwoWidgetsStoredUnderOneIdEachStayAloneInTheirGroup)
{
    CPanelView* view = Open({Track(0)});
    ASSERT_NE(nullptr, view);
    CPanelModel source;
    source.GetRootCluster()->SetBounds(0, 0, 400, 200);
    CWidget* a = panelsamples::Make(source, WidgetButton, nullptr, 100, 10, "A");
    CWidget* b = panelsamples::Make(source, WidgetButton, nullptr, 150, 10, "B");
    // Each button sends a controller of its own, 20 or 21, so the messages tell which of them was
    // pressed.
    a->mainAction.Compile(ActionControl, nullptr, "20", "ValueA", 0, 0);
    a->SetValueFormula("ValueA");
    a->SetTrackNumber(1);
    b->mainAction.Compile(ActionControl, nullptr, "21", "ValueB", 0, 0);
    b->SetValueFormula("ValueB");
    b->SetTrackNumber(1);
    std::vector<uint8_t> data = panelsamples::SaveRecord(source, nullptr);
    // B's block written under A's id: its own id, its parent, its linked
    // and radio rings (each itself).
    const int32_t root = source.GetRootCluster()->GetWidgetId();
    const int32_t ids[2] = {a->GetWidgetId(), b->GetWidgetId()};
    // Four 32-bit numbers make 16 bytes. Searching for the whole run finds B's block, where its id
    // alone could also turn up in other data.
    uint8_t pattern[2][16];
    for (int w = 0; w < 2; ++w)
        for (int field = 0; field < 4; ++field)
            PutLe32(pattern[w] + field * 4, field == 1 ? root : ids[w]);
    auto found = std::search(data.begin(), data.end(), pattern[1], pattern[1] + 16);
    ASSERT_NE(data.end(), found);
    // The bytes are replaced in place by as many others, so the lengths in the record still hold.
    std::copy(pattern[0], pattern[0] + 16, found);
    ASSERT_EQ(1, LoadIntoPanel(view, data));
    CWidget* loaded = Labelled(view->GetRootCluster(), "B");
    ASSERT_NE(nullptr, loaded);
    // A group of one is the widget by itself.
    EXPECT_EQ(1, GroupSize(loaded));
    sent.clear();
    const POINT c = Centre(loaded);
    Click(view->GetClientWindow(), c.x, c.y);
    // Only B answers. If the shared id had joined the two buttons, controller 20 would be in the
    // list as well.
    EXPECT_EQ("21:127", Controllers());
}

TEST_F(PanelViewTest, APanelRecordSavedByOneViewOpensInAnotherWithItsValues)
{
    CTrack* track = Track(3, 0, "Keys");
    CPanelView* first = Open({track});
    ASSERT_NE(nullptr, first);
    Labelled(Column(first, 0), "Pan")->SetValue(12, 1, nullptr, 0);
    Labelled(Column(first, 0), "Volume")->linkLow = 20;
    // Marked as modified first, so that the check after saving shows the mark being cleared.
    first->MarkPanelModified();
    ByteFile file;
    ASSERT_EQ(1, first->SaveState(&file));
    EXPECT_EQ(0, first->IsModifiedSinceSave());
    ::DestroyWindow(first->GetHwnd());

    // The second panel starts on another track without a name, so the label Keys and the values 12
    // and 20 can only come from the record.
    CPanelView* second = Open({Track(0)});
    ASSERT_NE(nullptr, second);
    GUID guid;
    GetPanelViewFactory().GetClassGuid(&guid);
    file.Seek(0, CFile::FromStart);
    ASSERT_EQ(1, second->LoadState(&file, &guid, static_cast<long>(file.data.size()), 0));
    ASSERT_EQ(1, second->GetRootCluster()->GetChildCount());
    EXPECT_STREQ("Keys", Column(second, 0)->GetLabel());
    EXPECT_EQ(12, Labelled(Column(second, 0), "Pan")->GetValueRaw());
    EXPECT_EQ(20, Labelled(Column(second, 0), "Volume")->linkLow);
    EXPECT_EQ(1, second->IsChanged());
}

// Draws into an 8 by 8 memory bitmap that is filled with blue before each test. A pixel that reads
// RGB(0, 0, 255) was therefore left alone or let the background through.
class PanelBitmapDraw : public ::testing::Test
{
protected:
    // The key colour, then a colour.
    static std::vector<uint8_t> TwoPixels(COLORREF key, COLORREF other) { return TwoPixelDib(key, other); }
    void SetUp() override
    {
        InstallPanelBitmapDrawing();
        screen = ::GetDC(nullptr);
        dc = ::CreateCompatibleDC(screen);
        // Made to match the screen and not the memory DC: a new memory DC holds a monochrome
        // bitmap, and one made to match that would have no colours.
        bits = ::CreateCompatibleBitmap(screen, 8, 8);
        old = ::SelectObject(dc, bits);
        const RECT all = {0, 0, 8, 8};
        HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
        ::FillRect(dc, &all, blue);
        ::DeleteObject(blue);
    }
    // The former bitmap is selected back first, because a bitmap cannot be deleted while a DC
    // holds it. The screen's DC came from GetDC, so it is released and not deleted.
    void TearDown() override
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bits);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
    }
    HDC screen = nullptr;
    HDC dc = nullptr;
    HBITMAP bits = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(PanelBitmapDraw, TheKeyColourLetsTheBackgroundThroughAndTheTintMasksTheRest)
{
    CSharedBitmap picture;
    ASSERT_EQ(1, picture.SetDib(TwoPixels(RGB(255, 0, 255), RGB(255, 255, 255))));
    DrawSharedBitmapTransparent(dc, picture, 0, 0, kOwnSize, kOwnSize, RGB(255, 0, 0));
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(dc, 0, 0) & 0xFFFFFF);
    // The tint works as a mask on the colour bits: white masked with red leaves red.
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(dc, 1, 0) & 0xFFFFFF);
    // A black key: the tint is not applied.
    CSharedBitmap dark;
    ASSERT_EQ(1, dark.SetDib(TwoPixels(RGB(0, 0, 0), RGB(255, 255, 255))));
    // Drawn from x 2 on, clear of the two pixels already checked, so its background is still the
    // blue fill.
    DrawSharedBitmapTransparent(dc, dark, 2, 0, kOwnSize, kOwnSize, RGB(255, 0, 0));
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(dc, 2, 0) & 0xFFFFFF);
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc, 3, 0) & 0xFFFFFF);
}

TEST_F(PanelBitmapDraw, ARunLengthPictureShowsItsRunsAndBlackWhereItsCodesSkip)
{
    // 8 x 3 at 8 bits, colours white, red, green, codes from the bottom row
    // up: two red pixels; a delta right 2 (to x 4) and up 1; an absolute
    // run green, red, green with its padding byte; end of line; one green
    // pixel; end.
    const uint8_t codes[] = {2, 1, 0, 2, 2, 1, 0, 3, 2, 1, 2, 0, 0, 0, 1, 2, 0, 1};
    const COLORREF colours[] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0)};
    // The picture is built in memory as a 40 byte header, three palette entries of four bytes and
    // the 18 code bytes. biClrUsed must say 3: left at 0 it would mean 256 entries, and the codes
    // would be looked for far past offset 52.
    std::vector<uint8_t> dib(40);
    BITMAPINFOHEADER header = {};
    header.biSize = 40;
    header.biWidth = 8;
    header.biHeight = 3;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RLE8;
    header.biSizeImage = sizeof codes;
    header.biClrUsed = 3;
    std::memcpy(dib.data(), &header, 40);
    // Palette entries are stored blue, green, red and a zero byte, while a COLORREF has red
    // lowest, so the bytes are put in one by one.
    for (COLORREF colour : colours)
        dib.insert(dib.end(), {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0});
    dib.insert(dib.end(), codes, codes + sizeof codes);
    CSharedBitmap picture;
    ASSERT_EQ(1, picture.SetDib(dib));
    DrawSharedBitmap(dc, picture, 0, 0, kOwnSize, kOwnSize);
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), black = RGB(0, 0, 0);
    // The window's rows run from the top: the picture's bottom row is y 2.
    const struct
    {
        int x, y;
        COLORREF colour;
    } expected[] = {{0, 2, red},  {1, 2, red},   {2, 2, black}, {7, 2, black}, {3, 1, black}, {4, 1, green},
                    {5, 1, red},  {6, 1, green}, {7, 1, black}, {0, 0, green}, {1, 0, black}, {0, 3, RGB(0, 0, 255)}};
    // Skipped pixels such as (2, 2) and (3, 1) must be black, neither the palette's first colour,
    // white, nor the blue beneath. Pixel (0, 3) lies below the picture's three rows and keeps the
    // fill.
    for (const auto& e : expected)
        EXPECT_EQ(e.colour, ::GetPixel(dc, e.x, e.y) & 0xFFFFFF) << e.x << "," << e.y;
}

TEST_F(PanelBitmapDraw, TilesStartOnTheGridAndAnEmptyPictureFills)
{
    CSharedBitmap picture;
    ASSERT_EQ(1, picture.SetDib(TwoPixels(RGB(10, 20, 30), RGB(200, 100, 50))));
    // The right and bottom edges are exclusive, so x 1 to 5 and y 1 to 2 are painted.
    const RECT rect = {1, 1, 6, 3};
    TileSharedBitmap(dc, picture, rect, 0, 0, RGB(0, 0, 0));
    // Tiles at x = 0, 2, 4: x 1 shows the picture's second pixel.
    EXPECT_EQ(RGB(200, 100, 50), ::GetPixel(dc, 1, 1) & 0xFFFFFF);
    EXPECT_EQ(RGB(10, 20, 30), ::GetPixel(dc, 2, 1) & 0xFFFFFF);
    // A tile starts at x 0, but the rectangle starts at 1, so this pixel stays untouched.
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(dc, 0, 1) & 0xFFFFFF);
    CSharedBitmap empty;
    // With no picture to tile, the rectangle is filled with the colour given last.
    TileSharedBitmap(dc, empty, RECT{6, 6, 8, 8}, 0, 0, RGB(0, 255, 0));
    EXPECT_EQ(RGB(0, 255, 0), ::GetPixel(dc, 7, 7) & 0xFFFFFF);
}

} // namespace

namespace {

// Runs binding words against live windows, files and the song. The results seen here are 0 for a
// word that names nothing, 1 for a command that could not be carried out at this moment, and 2 for
// one that was.
class CommandBindingRun : public PanelViewFixture
{
};

TEST_F(CommandBindingRun, OkPressesTheButtonOfTheFramesOpenWindowAndOnlyThere)
{
    // No window of the frame's is active: nothing is pressed.
    ::SetActiveWindow(m_frame);
    EXPECT_EQ(1, ExecuteCommandBinding(nullptr, 114));
    HWND box = ::CreateWindowExA(0, "STATIC", "box", WS_POPUP | WS_VISIBLE, 10, 10, 100, 60, m_frame, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr);
    ::CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 4, 4, 40, 20, box,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), ::GetModuleHandleA(nullptr), nullptr);
    ::SetActiveWindow(box);
    // The binding looks at the active window, so without activation there is nothing to test.
    if (::GetActiveWindow() != box)
    {
        ::DestroyWindow(box);
        GTEST_SKIP() << "the popup could not be activated here";
    }
    EXPECT_EQ(2, ExecuteCommandBinding(nullptr, 114));
    MSG msg;
    // The press arrives as a posted WM_COMMAND, so it is taken from the queue here; the static
    // window would do nothing with it. A wParam equal to IDOK also means that the notification
    // code in its high half is 0, a click.
    ASSERT_TRUE(::PeekMessageA(&msg, box, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(IDOK), msg.wParam);
    // Cancel (index 117) has no button there.
    EXPECT_EQ(1, ExecuteCommandBinding(nullptr, 117));
    ::DestroyWindow(box);
}

TEST_F(CommandBindingRun, APanelLayoutBindingNamesAFileThatMustExist)
{
    const ATOM atom = ::GlobalAddAtomA("NoSuchPanelLayoutHere");
    // The high half holds the atom of the layout's name and the low half the kind. A name without
    // a file gives 1; with no atom at all, the word binds nothing and gives 0.
    EXPECT_EQ(1, ExecuteCommandBinding(nullptr, 0xFFFDu | (static_cast<uint32_t>(atom) << 16)));
    EXPECT_EQ(0, ExecuteCommandBinding(nullptr, 0xFFFDu));
    ::GlobalDeleteAtom(atom);
}

// A folder of the test's own for layout and script files.
class BindingFolder
{
public:
    BindingFolder()
    {
        char temp[MAX_PATH] = "";
        ::GetTempPathA(sizeof temp, temp);
        // The process id keeps test runs that go on at the same time out of each other's folder.
        path = std::string(temp) + "nxpanels-bindings-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(path.c_str(), nullptr);
    }
    ~BindingFolder()
    {
        // The files go first, because a folder that is not empty cannot be removed. Only names
        // handed out by File are deleted, so a file made in another way would keep the folder in
        // place.
        for (const std::string& file : files)
            ::DeleteFileA(file.c_str());
        ::RemoveDirectoryA(path.c_str());
    }
    // Gives the full path and notes it for removal; it does not create the file.
    std::string File(const std::string& name)
    {
        files.push_back(path + "\\" + name);
        return files.back();
    }
    std::string path;
    std::vector<std::string> files;
};

uint32_t AtomWord(uint16_t kind, const char* name)
{
    // The kind goes into the low 16 bits and the atom into the high 16, so kind 0xFFFD with atom
    // 0xC001 makes 0xC001FFFD. The global atom table outlives the test, so the caller has to
    // delete the atom, which it gets back with word >> 16.
    return kind | (static_cast<uint32_t>(::GlobalAddAtomA(name)) << 16);
}

TEST_F(CommandBindingRun, APanelLayoutBindingOpensTheFilesPanelUnderTheLayoutsName)
{
    BindingFolder folder;
    const std::string before = Settings.panorixFileDir;
    Settings.panorixFileDir = folder.path;
    CPanelView* view = Open({Track(0)});
    ASSERT_NE(nullptr, view);
    auto* column = static_cast<CWCluster*>(view->GetRootCluster()->GetChild(0));
    CWidget* pan = nullptr;
    for (int i = 0; i < column->GetChildCount(); ++i)
        if (std::string(column->GetChild(i)->GetLabel()) == "Pan")
            pan = column->GetChild(i);
    ASSERT_NE(nullptr, pan);
    // A value other than the default 64, so that finding 12 later shows it came from the file.
    pan->SetValue(12, 1, nullptr, 0);
    ASSERT_EQ(1, WriteLayoutFile(folder.File("Strip.NorvantaPanorix").c_str()));
    ::DestroyWindow(view->GetHwnd());
    // With the first panel gone, the one found after the binding has run must be the one from the
    // file.
    ASSERT_TRUE(PanelViews().empty());

    ActiveViewWindow = source.window;
    // The layout loader finds a view's type by its registered number, so the factory is registered
    // just for the load and taken out again before the checks.
    RegisterViewFactory(324, &GetPanelViewFactory());
    // The word holds the bare name; the folder comes from the setting changed above, and the
    // extension is added by the binding.
    const uint32_t word = AtomWord(0xFFFD, "Strip");
    EXPECT_EQ(2, ExecuteCommandBinding(nullptr, word));
    UnregisterViewFactory(324);
    ::GlobalDeleteAtom(static_cast<ATOM>(word >> 16));
    // Put back before the asserts, which would leave the test early and let the changed folder
    // reach later tests.
    Settings.panorixFileDir = before;
    ASSERT_EQ(1u, PanelViews().size());
    CPanelView* loaded = *PanelViews().begin();
    EXPECT_EQ("Strip", loaded->GetName());
    auto* loadedColumn = static_cast<CWCluster*>(loaded->GetRootCluster()->GetChild(0));
    bool found = false;
    for (int i = 0; i < loadedColumn->GetChildCount(); ++i)
        if (std::string(loadedColumn->GetChild(i)->GetLabel()) == "Pan")
        {
            found = true;
            EXPECT_EQ(12, loadedColumn->GetChild(i)->GetValueRaw());
        }
    EXPECT_TRUE(found);
}

TEST_F(CommandBindingRun, TheAutoShuttleBindingTogglesTheControlBarsLoop)
{
    ASSERT_EQ(1, CreateGdiObjects());
    RegisterControlBarClass();
    ASSERT_EQ(1, CreateControlBar(m_frame));
    const int looping = Song()->GetShuttleProps()->IsLooping();
    EXPECT_EQ(2, ExecuteCommandBinding(nullptr, 22));
    EXPECT_NE(looping, Song()->GetShuttleProps()->IsLooping());
    // The second run toggles back, which also leaves the song's loop as the test found it.
    EXPECT_EQ(2, ExecuteCommandBinding(nullptr, 22));
    EXPECT_EQ(looping, Song()->GetShuttleProps()->IsLooping());
    ::DestroyWindow(ControlBarWindow);
    // Deleted only after the control bar's window is gone, as it may draw with them for as long as
    // it exists.
    DeleteGdiObjects();
}

TEST_F(CommandBindingRun, AScriptBindingRunsItsFileAndABindingWhileOneRunsOnlyBeeps)
{
    BindingFolder folder;
    {
        // The inner block closes the stream, so the script is completely on disk before the
        // binding opens it.
        std::ofstream script(folder.File("Bound.QSL"));
        // Now is set before the pause, and the box of the pause keeps the script running until it
        // is answered.
        script << "(do (= Now 960) (pause \"held\"))\n";
    }
    const std::string before = Settings.qslFileDir;
    Settings.qslFileDir = folder.path;
    PrepareQslLanguage();
    // The active view claims the Run QSL command, as the script view would, so the binding finds a
    // view to run it.
    source.offersRunQsl = true;
    ActiveViewWindow = source.window;
    const uint32_t word = AtomWord(0xFFFF, "Bound.QSL");
    Song()->SetNow(0);
    {
        // While the script's box is up, the same widget is clicked again.
        vlwtest::BoxAnswerer answerer([word](HWND, const vlwtest::SeenBox&) {
            // This call is nested inside the outer one, which is still waiting for the box. It
            // must beep and return without starting the script a second time.
            RunCommandBinding(nullptr, word);
            return IDOK;
        });
        RunCommandBinding(nullptr, word);
        // One box only: the nested call opened none of its own.
        ASSERT_EQ(1u, answerer.Seen().size());
        EXPECT_EQ("held", answerer.Seen()[0].text);
    }
    EXPECT_EQ(960, Song()->GetNow());
    EXPECT_EQ(1, beeps);
    // Done, the binding runs again.
    Song()->SetNow(0);
    {
        vlwtest::BoxAnswerer answerer({IDOK});
        RunCommandBinding(nullptr, word);
    }
    // Now was set back to 0 before this run, so 960 shows that the script ran again; the beep
    // count staying at 1 shows that it was not refused.
    EXPECT_EQ(960, Song()->GetNow());
    EXPECT_EQ(1, beeps);
    ::GlobalDeleteAtom(static_cast<ATOM>(word >> 16));
    Settings.qslFileDir = before;
    // The script host and the two evaluator hooks go back to their idle state, so that later tests
    // do not find them installed.
    qsl::SetQslHost(nullptr);
    ::EvalQslText = EvalQslTextNotAvailable;
    ::IsQslRunning = IsQslRunningNever;
}

} // namespace

namespace {

TEST_F(PanelViewTest, TheRootsTrackMovesWithRenumberingAndInsertsBeforeIt)
{
    CPanelView* view = Open({Track(0)});
    ASSERT_NE(nullptr, view);
    HWND frame = view->GetHwnd();
    CWCluster* root = view->GetRootCluster();
    ASSERT_EQ(1, root->GetTrackNumber());
    // Tracks inserted after the root's track leave it alone.
    ::SendMessageA(frame, WM_UPDATEHINT, HINT_TRACKS_INSERTED, MAKELPARAM(3, 2));
    EXPECT_EQ(1, root->GetTrackNumber());
    // Inserted at its track, it moves along.
    ::SendMessageA(frame, WM_UPDATEHINT, HINT_TRACKS_INSERTED, MAKELPARAM(0, 2));
    // Two tracks inserted at position 0 push the root's track from 1 to 3. The insert at position
    // 3 before that lay behind it and changed nothing.
    EXPECT_EQ(3, root->GetTrackNumber());
    // Renumbered: the old 0-based 2 becomes 4, so track 3 becomes 5.
    WORD table[256];
    // The table gives the new number for each old one. It starts out mapping every track to
    // itself, so only the entry changed below moves anything.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<WORD>(i);
    table[2] = 4;
    ::SendMessageA(frame, WM_UPDATEHINT, HINT_TRACKS_RENUMBERED, reinterpret_cast<LPARAM>(table));
    EXPECT_EQ(5, root->GetTrackNumber());
}

} // namespace

namespace {

// Real input through the X display the test prefix draws on.
class PanelRealInput : public PanelViewTest
{
protected:
    // Handles what arrives until the condition holds; false when it does
    // not within the bound of rounds (each ends when input arrives or after
    // a short wait).
    template <typename Condition>
    static bool PumpUntil(Condition condition)
    {
        // With no input arriving, 400 rounds of 25 milliseconds bound the wait to about ten
        // seconds.
        for (int round = 0; round < 400; ++round)
        {
            MSG msg;
            // The queue is emptied before the condition is tested. TranslateMessage is needed
            // here, since it turns a real key press into the WM_CHAR that steps the focus widget.
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (condition())
                return true;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
        }
        return condition();
    }
};

TEST_F(PanelRealInput, AClickOnAKnobAndThePlusKeyMoveItAndSendEachValue)
{
    char drive[MAX_PATH] = "";
    // Only the variable's presence counts; its value is not used in this test.
    if (!::GetEnvironmentVariableA("VLW_TEST_DRIVE", drive, sizeof drive))
        GTEST_SKIP() << "no test drive for xdotool here";
    CPanelView* view = Open({Track(0)});
    ASSERT_NE(nullptr, view);
    ::SetWindowPos(m_frame, HWND_TOP, 0, 0, 700, 560, SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_frame);
    ::UpdateWindow(m_frame);
    CWidget* chorus = Labelled(Column(view, 0), "Chorus");
    const POINT c = Centre(chorus);
    HWND client = view->GetClientWindow();
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(client, c.x - 5, c.y) + "click 1"));
    // The click is 5 pixels left of the centre, which gives 21. A display where the pointer does
    // not arrive skips the test and does not fail it.
    if (!PumpUntil([&] { return chorus->GetValueRaw() == 21; }))
        GTEST_SKIP() << "the pointer did not reach the panel on this display";
    ::SetFocus(client);
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::FocusOn(client) + "key plus"));
    // The plus key adds one to the clicked knob, 21 to 22, and the list below shows each value
    // sent once.
    EXPECT_TRUE(PumpUntil([&] { return chorus->GetValueRaw() == 22; }));
    EXPECT_EQ("93:21 93:22", Controllers());
}

} // namespace
