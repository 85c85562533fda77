// Shift+Space in the event list sounds the event under the cursor as it
// would play, with the track's key and velocity offsets, and its release
// ends a note: heard at the port driver's capture port. Outside the shell's
// sandbox, whose registry roots would hide the port driver.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/eventlist/EventView.h"
#include "src32/wnx/views/eventlist/EventViewFactory.h"
#include "src32/wnx/views/tests/CapturedShorts.h"

namespace {

class EventListAudition : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(capture.IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        m_oldInstance = g_hInstance;
        g_hInstance = ::GetModuleHandleA(nullptr);
        frame.reset(new CEditTestFrame);
        ASSERT_TRUE(CTransport::SetPlaySeq(frame->m_song));
        ASSERT_EQ(1, GetEventViewFactory().RegisterClasses());
        ASSERT_EQ(1, GetEventViewFactory().Init());
        track = CTrack::Create(frame->m_song, 3);
        track->SetPort(0);
        track->SetChan(2);
        track->SetKeyPlus(3);
        track->SetVelPlus(-10);
        CStream* clip = CStream::Create(track, 2, CStream::RecordInTrack);
        CEvent note(CEvent::Note);
        note.SetKey(60);
        note.SetVel(100);
        note.SetDur(480);
        clip->Append(note);
        CEvent control(CEvent::Control);
        control.SetCtrlNum(7);
        control.SetCtrlVal(90);
        control.SetTime(480);
        clip->Append(control);
        host = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 700, 300, nullptr, nullptr,
                                 g_hInstance, nullptr);
        CSet<CTrack*> tracks;
        tracks.Include(track);
        view = new CEventView(host, tracks);
        view->CreateChildren();
        ::MoveWindow(view->m_hwndPane, 0, 0, 600, 280, FALSE);
        capture.Clear();
    }
    void TearDown() override
    {
        delete view;
        if (host)
            ::DestroyWindow(host);
        CTransport::SetPlaySeq(nullptr);
        frame.reset();
        g_hInstance = m_oldInstance;
        SeqClose();
    }
    void Shift(bool down)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    PortConfig config;
    vlwmidi_test::CaptureReader capture{"VLW Capture 1"};
    std::unique_ptr<CEditTestFrame> frame;
    CTrack* track = nullptr;
    HWND host = nullptr;
    CEventView* view = nullptr;
    HINSTANCE m_oldInstance = nullptr;
};

TEST_F(EventListAudition, ShiftSpaceSoundsTheNoteUntilSpaceIsReleased)
{
    ASSERT_EQ(0, view->m_nCurRow);
    Shift(true);
    ::SendMessageA(view->m_hwndPane, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ((std::vector<std::string>{"92 3F 5A"}), HeardShorts(capture));
    capture.Clear();
    // A repeat of the held key sends nothing more.
    ::SendMessageA(view->m_hwndPane, WM_KEYDOWN, VK_SPACE, 1 | (1L << 30));
    EXPECT_TRUE(HeardShorts(capture).empty());
    ::SendMessageA(view->m_hwndPane, WM_KEYUP, VK_SPACE, 1);
    EXPECT_EQ((std::vector<std::string>{"92 3F 00"}), HeardShorts(capture));
    // The cursor went on to the next event; Space sounds it once.
    EXPECT_EQ(1, view->m_nCurRow);
    capture.Clear();
    ::SendMessageA(view->m_hwndPane, WM_KEYDOWN, VK_SPACE, 1);
    ::SendMessageA(view->m_hwndPane, WM_KEYUP, VK_SPACE, 1);
    EXPECT_EQ((std::vector<std::string>{"B2 07 5A"}), HeardShorts(capture));
    // Releasing Shift leaves the cursor on the last event sounded.
    Shift(false);
    ::SendMessageA(view->m_hwndPane, WM_KEYUP, VK_SHIFT, 1);
    EXPECT_EQ(1, view->m_nCurRow);
}

TEST_F(EventListAudition, TheEndRowSoundsNothing)
{
    view->m_nCurRow = view->m_events.GetLength();
    EXPECT_EQ(0, view->AuditionEventAtCursor(1));
    EXPECT_TRUE(HeardShorts(capture).empty());
}

} // namespace
