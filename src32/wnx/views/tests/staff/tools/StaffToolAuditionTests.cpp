// What the staff tools sound, heard at the port driver's capture port: the
// scrub line sends a note's note-on as it enters the note and its note-off
// as it leaves; the draw tool's ghost note sounds while the button is held.
// Whatever ends the gesture (the release, a lost capture, the view closing)
// silences what sounds. And what the pane shows meanwhile, read back from
// the screen: notes under the scrub line and notes sounding when playback
// starts take the playing colour and lose it when it ends, the note the
// Draw tool drags is grey, its ghost is a coloured note over the page that
// comes back unchanged when the ghost goes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/staff/view/StaffViewSettings.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"
#include "src32/wnx/views/tests/staff/StaffPaneShot.h"
#include "src32/wnx/views/tests/staff/StaffPanePoints.h"
#include "src32/wnx/views/tests/staff/StaffPicture.h"
#include "src32/wnx/views/tests/staff/StaffViewSource.h"
#include "src32/wnx/views/tests/CapturedShorts.h"

namespace
{

// Outside the shell's sandbox, whose registry roots would hide the port
// driver: the engine plays on the capture ports.
class StaffToolAudition : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(capture.IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        m_oldInstance = g_hInstance;
        g_hInstance = ::GetModuleHandleA(nullptr);
        frame.reset(new CEditTestFrame);
        frame->m_song->SetPPQ(480);
        ASSERT_TRUE(CTransport::SetPlaySeq(frame->m_song));
        RegisterControlClasses();
        const std::string failed = source.Open();
        ASSERT_TRUE(failed.empty()) << failed;
        track = CTrack::Create(frame->m_song, 1);
        track->SetPort(0);
        track->SetChan(2);
        CStream* s = CStream::Create(track, 8, CStream::RecordInTrack);
        for (int i = 0; i < 2; ++i) // C then E, a quarter each
        {
            CEvent e(CEvent::Note);
            e.SetTime(480L * i);
            e.SetKey(i ? 64 : 60);
            e.SetVel(100);
            e.SetDur(480);
            s->Append(e);
        }
        collecting.tracks = {track};
        view = dynamic_cast<CStaffView*>(GetStaffViewFactory().CreateOrActivate());
        ASSERT_NE(nullptr, view);
        // The pane is read back from the screen: the frame shows.
        ::ShowWindow(frame->m_frame, SW_SHOWNORMAL);
        ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
        ::MoveWindow(view->GetHwnd(), 0, 0, 700, 450, TRUE);
        view->Relayout();
        ::UpdateWindow(view->Pane());
        capture.Clear();
    }
    void TearDown() override
    {
        if (view && ::IsWindow(view->GetHwnd()))
            ::DestroyWindow(view->GetHwnd());
        source.Close();
        CTransport::SetPlaySeq(nullptr);
        frame.reset();
        g_hInstance = m_oldInstance;
        SeqClose();
    }
    int XAt(int slot, int ticks) const { return StaffPaneSlotX(view->Layout(), slot, ticks); }
    // The pane around the head of the note at index (C 0, E 1).
    RECT HeadArea(int index) const
    {
        const POINT p = StaffPaneHead(view->Layout(), track->GetStreams()->GetAt(0), index);
        const int hw = view->Layout().headWidth(), sp = view->Layout().staffSpace();
        return {p.x - hw, p.y - sp, p.x + hw, p.y + sp};
    }
    int Lit(const StaffPaneShot& shot, int index) const
    {
        return shot.Count(GetElementColor(15), HeadArea(index));
    }
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
    int YOfKey(int key) const { return StaffPaneKeyY(view->Layout(), key); }
    void Mouse(UINT message, int x, int y, UINT keys)
    {
        ::SendMessageA(view->Pane(), message, keys, MAKELPARAM(x, y));
    }

    PortConfig config;
    vlwmidi_test::CaptureReader capture{"VLW Capture 1"};
    std::unique_ptr<CEditTestFrame> frame;
    StaffViewSource source;
    TrackSourceView& collecting = source.collecting;
    CTrack* track = nullptr;
    CStaffView* view = nullptr;

private:
    HINSTANCE m_oldInstance = nullptr;
};

TEST_F(StaffToolAudition, TheScrubLineSendsTheChangesAsItMoves)
{
    view->SetTool(StaffToolScrub);
    const int y = YOfKey(71);
    Mouse(WM_LBUTTONDOWN, XAt(1, 100), y, MK_LBUTTON);
    EXPECT_TRUE(view->Entry().scrubbing);
    Mouse(WM_MOUSEMOVE, XAt(1, 200), y, MK_LBUTTON); // still inside C: nothing new
    Mouse(WM_MOUSEMOVE, XAt(1, 600), y, MK_LBUTTON); // out of C, into E
    Mouse(WM_LBUTTONUP, XAt(1, 600), y, 0);          // E stops
    EXPECT_FALSE(view->Entry().scrubbing);
    EXPECT_EQ(nullptr, ::GetCapture());
    const std::vector<std::string> expected = {"92 3C 64", "92 3C 00", "92 40 64", "92 40 00"};
    EXPECT_EQ(expected, HeardShorts(capture));
}

TEST_F(StaffToolAudition, ALostCaptureOrAClosedViewSilencesTheToolsNotes)
{
    // The scrub line inside C when another window takes the mouse.
    view->SetTool(StaffToolScrub);
    Mouse(WM_LBUTTONDOWN, XAt(1, 100), YOfKey(71), MK_LBUTTON);
    ::SetCapture(collecting.window);
    ::ReleaseCapture();
    EXPECT_FALSE(view->Entry().scrubbing);
    std::vector<std::string> expected = {"92 3C 64", "92 3C 00"};
    EXPECT_EQ(expected, HeardShorts(capture));
    capture.Clear();

    // The draw tool's ghost note sounds from the press, moves with the
    // pointer, and stops when the view closes under the held button.
    view->SetTool(StaffToolDraw);
    view->Entry().drawKind = 17;
    view->Entry().noteChannel = 5;
    view->Entry().noteVelocity = 90;
    Mouse(WM_LBUTTONDOWN, XAt(2, 0), YOfKey(67), MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, XAt(2, 0), YOfKey(69), MK_LBUTTON);
    ::DestroyWindow(view->GetHwnd());
    view = nullptr;
    expected = {"92 43 5A", "92 43 00", "92 45 5A", "92 45 00"};
    EXPECT_EQ(expected, HeardShorts(capture));
}

// Held past the right edge, the scrub line stays on the edge while the view
// moves on a beat a move: it sounds a note that lies off the first page
// when the edge reaches it, and stops it when the edge has passed it.
TEST_F(StaffToolAudition, TheScrubLinePastTheEdgeSoundsNotesOffTheFirstPage)
{
    const RECT pane = [this] {
        RECT r = {};
        ::GetClientRect(view->Pane(), &r);
        return r;
    }();
    const StaffHitQuery edge = view->HitQuery(pane.right - 1, 0, false, false, false);
    const int lastMeasure = frame->m_song->GetMeterMap()->Tick2Meas(StaffTimeAtX(view->Layout(), edge));
    // A G three measures long, two measures after the first page.
    CEvent g(CEvent::Note);
    g.SetTime((lastMeasure + 1) * 1920L);
    g.SetKey(67);
    g.SetVel(100);
    g.SetDur(3 * 1920);
    track->GetStreams()->GetAt(0)->Append(g);
    view->SetTool(StaffToolScrub);
    view->Relayout();
    ::UpdateWindow(view->Pane());
    const int y = YOfKey(71);
    Mouse(WM_LBUTTONDOWN, XAt(1, 100), y, MK_LBUTTON);
    for (int i = 0; i < 4 * (lastMeasure + 6); ++i)
        Mouse(WM_MOUSEMOVE, pane.right + 10, y, MK_LBUTTON);
    EXPECT_GT(view->Layout().firstTime, g.GetTime() + g.GetDur());
    Mouse(WM_LBUTTONUP, pane.right + 10, y, 0);
    EXPECT_FALSE(view->Entry().scrubbing);
    EXPECT_EQ(nullptr, ::GetCapture());
    const std::vector<std::string> expected = {"92 3C 64", "92 3C 00", "92 43 64", "92 43 00"};
    EXPECT_EQ(expected, HeardShorts(capture));
}

TEST_F(StaffToolAudition, NotesUnderTheScrubLineTakeThePlayingColourForTheMinimumLength)
{
    view->SetTool(StaffToolScrub);
    const int kept = StaffSettings.minHiliteDur;
    // A note lit by the scrub line stays lit (and sounding) 700 ticks.
    StaffSettings.minHiliteDur = 700;
    const int y = YOfKey(71);
    Mouse(WM_LBUTTONDOWN, XAt(1, 100), y, MK_LBUTTON);
    StaffPaneShot onC(view->Pane());
    EXPECT_GT(Lit(onC, 0), 5) << "the scrubbed C is not lit";
    EXPECT_EQ(0, Lit(onC, 1));
    Mouse(WM_MOUSEMOVE, XAt(1, 600), y, MK_LBUTTON);
    StaffPaneShot onE(view->Pane());
    EXPECT_GT(Lit(onE, 0), 5) << "C was let go before its 700 ticks";
    EXPECT_GT(Lit(onE, 1), 5) << "the scrubbed E is not lit";
    Mouse(WM_MOUSEMOVE, XAt(1, 800), y, MK_LBUTTON);
    StaffPaneShot later(view->Pane());
    EXPECT_EQ(0, Lit(later, 0));
    EXPECT_GT(Lit(later, 1), 5);
    Mouse(WM_LBUTTONUP, XAt(1, 800), y, 0);
    StaffPaneShot released(view->Pane());
    EXPECT_EQ(0, Lit(released, 0) + Lit(released, 1));
    StaffSettings.minHiliteDur = kept;
    const std::vector<std::string> expected = {"92 3C 64", "92 40 64", "92 3C 00", "92 40 00"};
    EXPECT_EQ(expected, HeardShorts(capture));
}

TEST_F(StaffToolAudition, NotesSoundingAtTheStartOfPlaybackLightUntilItStops)
{
    ASSERT_EQ(0, frame->m_song->GetNow());
    StaffPaneShot before(view->Pane());
    ASSERT_EQ(0, Lit(before, 0));
    ASSERT_EQ(1, StartPlayback(nullptr));
    Pump();
    StaffPaneShot playing(view->Pane());
    EXPECT_GT(Lit(playing, 0), 5) << "the C sounding at Now is not lit";
    EXPECT_EQ(0, Lit(playing, 1));
    StopPlayback();
    Pump();
    StaffPaneShot stopped(view->Pane());
    EXPECT_EQ(0, Lit(stopped, 0) + Lit(stopped, 1)) << "a note keeps the playing colour";
}

TEST_F(StaffToolAudition, TheNoteTheDrawToolDragsIsGreyAndItsGhostLeavesThePageAsItWas)
{
    view->SetTool(StaffToolDraw);
    view->Entry().drawKind = 17;
    const COLORREF grey = RGB(128, 128, 128);
    // The pressed C is grey while it is dragged (its ghost elsewhere);
    // Escape ends the drag and it is black again.
    const POINT c = StaffPaneHead(view->Layout(), track->GetStreams()->GetAt(0), 0);
    Mouse(WM_LBUTTONDOWN, c.x, c.y, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, XAt(3, 0), YOfKey(71), MK_LBUTTON);
    EXPECT_GT(StaffPaneShot(view->Pane()).Count(grey, HeadArea(0)), 5);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    ::UpdateWindow(view->Pane());
    EXPECT_EQ(0, StaffPaneShot(view->Pane()).Count(grey, HeadArea(0)));
    EXPECT_EQ(0, track->GetStreams()->GetAt(0)->GetAt(0).GetTime());

    // A press on an empty place: the ghost is a note head in the playing
    // colour with its stem above it; Escape takes it away and the pane is
    // as it was.
    const StaffPaneShot page(view->Pane());
    const int x = XAt(2, 0), y = YOfKey(71);
    Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    const StaffPaneShot ghost(view->Pane());
    const int hw = view->Layout().headWidth(), sp = view->Layout().staffSpace();
    const COLORREF on = GetElementColor(15);
    EXPECT_GT(ghost.Count(on, {x - hw, y - sp / 2, x + hw, y + sp / 2}), 5) << "no coloured head";
    // The stem is black, up from the head: the column above it changes.
    EXPECT_GT(ghost.Differences(page, {x - hw, y - 3 * sp, x + hw, y - sp}), sp) << "no stem";
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    const StaffPaneShot after(view->Pane());
    EXPECT_EQ(0, after.Differences(page, {0, 0, page.width(), page.height()}));
    EXPECT_EQ(2, track->GetStreams()->GetAt(0)->GetLength());
}

} // namespace
