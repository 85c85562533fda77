// The piano roll's keyboard heard at the port driver's capture port: a
// press and drag sounds one key at a time, each note-on followed by its
// note-off; the release selects the notes of the keys touched (replace,
// Shift adds, Ctrl toggles); a press whose capture is taken away, or whose
// view is destroyed, still stops its note.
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
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/tests/CapturedShorts.h"

namespace {

// Outside the shell's sandbox, whose registry roots would hide the
// prefix's port driver: the engine plays on the two capture ports and the
// test song is the transport's song.
class KeyboardAudition : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first.IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        m_oldInstance = g_hInstance;
        g_hInstance = ::GetModuleHandleA(nullptr);
        m_oldLineHeight = LineHeight;
        m_oldCharWidth = AveCharWidth;
        LineHeight = 16;
        AveCharWidth = 7;
        frame.reset(new CEditTestFrame);
        frame->m_song->SetPPQ(480);
        ASSERT_TRUE(CTransport::SetPlaySeq(frame->m_song));
        RegisterControlClasses();
        ASSERT_TRUE(GetNoteViewFactory().RegisterClasses());
        ASSERT_TRUE(GetNoteViewFactory().Init());
        track = CTrack::Create(frame->m_song, 0);
        track->SetPort(0);
        track->SetChan(2);
        CStream* a = CStream::Create(track, 8, CStream::RecordInTrack);
        CStream* b = CStream::Create(track, 8, CStream::RecordInTrack);
        streams = {a, b};
        auto note = [](CStream* s, long t, int key) {
            CEvent e(CEvent::Note);
            e.SetTime(t);
            e.SetKey(key);
            e.SetVel(90);
            e.SetDur(240);
            s->Append(e);
        };
        note(a, 0, 60);
        note(a, 480, 64);
        note(a, 9600, 61); // far out of view: the whole track counts
        note(b, 240, 62);
        note(b, 960, 70);
        view = dynamic_cast<CNoteView*>(GetNoteViewFactory().CreateOrActivate());
        ASSERT_NE(nullptr, view);
        ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
        ::MoveWindow(view->GetHwnd(), 0, 0, 700, 520, TRUE);
        first.Clear();
    }
    void TearDown() override
    {
        if (view && ::IsWindow(view->GetHwnd()))
            ::DestroyWindow(view->GetHwnd());
        GetNoteViewFactory().Terminate();
        CTransport::SetPlaySeq(nullptr);
        frame.reset();
        LineHeight = m_oldLineHeight;
        AveCharWidth = m_oldCharWidth;
        g_hInstance = m_oldInstance;
        SeqClose();
    }
    int YOf(int key) const { return view->KeyToY(key) + view->RowHeight() / 2; }
    void Press(int key, UINT keys = 0)
    {
        ::SendMessageA(view->m_hwndKeys, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(5, YOf(key)));
    }
    void Move(int key, UINT keys = 0)
    {
        ::SendMessageA(view->m_hwndKeys, WM_MOUSEMOVE, keys | MK_LBUTTON, MAKELPARAM(5, YOf(key)));
    }
    void Release(int key, UINT keys = 0)
    {
        ::SendMessageA(view->m_hwndKeys, WM_LBUTTONUP, keys, MAKELPARAM(5, YOf(key)));
    }
    // "stream.index" of every selected note, in stream order.
    std::string Selected() const
    {
        std::string text;
        CTrkEvtSelection* selection = GetAppSelection();
        for (size_t s = 0; s < streams.size(); ++s)
            for (int i = 0; i < streams[s]->GetLength(); ++i)
            {
                long a = 0, b = 0;
                if (selection->IsEventSelected(streams[s], i, 0, &a, &b))
                    text += (text.empty() ? "" : " ") + std::to_string(s) + "." + std::to_string(i);
            }
        return text;
    }

    PortConfig config;
    vlwmidi_test::CaptureReader first{"VLW Capture 1"};
    vlwmidi_test::CaptureReader second{"VLW Capture 2"};
    std::unique_ptr<CEditTestFrame> frame;
    CTrack* track = nullptr;
    std::vector<CStream*> streams;
    CNoteView* view = nullptr;
    HINSTANCE m_oldInstance = nullptr;
    int m_oldLineHeight = 0;
    int m_oldCharWidth = 0;
};

TEST_F(KeyboardAudition, ADragSoundsOneKeyAtATimeAndTheReleaseSelectsTheRange)
{
    Press(60);
    Move(60);
    Move(61);
    Move(62);
    Release(62);
    const std::vector<std::string> expected = {"92 3C 64", "92 3C 00", "92 3D 64", "92 3D 00", "92 3E 64", "92 3E 00"};
    EXPECT_EQ(expected, HeardShorts(first));
    EXPECT_EQ("0.0 0.2 1.0", Selected()); // keys 60, 61 (far away) and 62
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(KeyboardAudition, ShiftAddsAndCtrlToggles)
{
    Press(60);
    Release(60);
    EXPECT_EQ("0.0", Selected());
    Press(64, MK_SHIFT);
    Release(64, MK_SHIFT);
    EXPECT_EQ("0.0 0.1", Selected());
    Press(60, MK_CONTROL);
    Move(64, MK_CONTROL);
    Release(64, MK_CONTROL);
    EXPECT_EQ("0.2 1.0", Selected()); // 60 and 64 off, 61 and 62 on
    Press(70);
    Release(70);
    EXPECT_EQ("1.1", Selected()); // a plain release replaces
}

TEST_F(KeyboardAudition, ALostCaptureOrAClosedViewStillStopsTheNote)
{
    Press(65);
    // Another window takes the mouse: the note stops, the press ends.
    ::SetCapture(frame->m_frame);
    ::ReleaseCapture();
    std::vector<std::string> expected = {"92 41 64", "92 41 00"};
    EXPECT_EQ(expected, HeardShorts(first));
    first.Clear();
    Release(65);
    EXPECT_TRUE(HeardShorts(first).empty()) << "a release after the end sends nothing";

    Press(67);
    ::DestroyWindow(view->GetHwnd());
    view = nullptr;
    expected = {"92 43 64", "92 43 00"};
    EXPECT_EQ(expected, HeardShorts(first));
}

} // namespace

namespace {

// The scrub tool on the same song: the line sounds each note it enters and
// stops each note it leaves.
class ScrubAudition : public KeyboardAudition
{
protected:
    void SetUp() override
    {
        KeyboardAudition::SetUp();
        ASSERT_NE(nullptr, view);
        view->m_tickLeft = 0;
        view->m_nZoomTime = 50; // 240 ticks are 30 pixels
        view->OnCommand(NvToolScrub, nullptr, BN_CLICKED);
        ASSERT_NE(nullptr, dynamic_cast<CNoteToolScrub*>(view->m_pNoteTool));
        first.Clear();
    }
    void Notes(UINT message, int x, UINT keys = MK_LBUTTON)
    {
        ::SendMessageA(view->m_hwndNotes, message, keys, MAKELPARAM(x, 10));
    }
};

TEST_F(ScrubAudition, TheLineSoundsTheNotesItCrosses)
{
    Notes(WM_LBUTTONDOWN, 5);  // tick 40: inside the note of 60 (0..240)
    Notes(WM_MOUSEMOVE, 35);   // tick 280: out of 60, into 62 (240..480)
    Notes(WM_LBUTTONUP, 35, 0);
    const std::vector<std::string> expected = {"92 3C 5A", "92 3C 00", "92 3E 5A", "92 3E 00"};
    EXPECT_EQ(expected, HeardShorts(first));
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(ScrubAudition, ALostCaptureOrAnotherToolStopsTheSoundingNotes)
{
    Notes(WM_LBUTTONDOWN, 5);
    ::SetCapture(frame->m_frame);
    ::ReleaseCapture();
    std::vector<std::string> expected = {"92 3C 5A", "92 3C 00"};
    EXPECT_EQ(expected, HeardShorts(first));
    first.Clear();
    Notes(WM_LBUTTONDOWN, 35);
    view->OnCommand(NvToolSelect, nullptr, BN_CLICKED);
    expected = {"92 3E 5A", "92 3E 00"};
    EXPECT_EQ(expected, HeardShorts(first));
}

} // namespace

namespace {

// A pitch drag of the pencil: each new pitch sounds as the old one stops,
// and the release stops the last.
class DrawAudition : public KeyboardAudition
{
};

TEST_F(DrawAudition, EachNewPitchSoundsAndTheReleaseStopsTheLast)
{
    view->m_tickLeft = 0;
    view->m_nZoomTime = 100; // the note of 60 lies at x 0..60
    const int y60 = YOf(60);
    const int row = view->RowHeight();
    ::SendMessageA(view->m_hwndNotes, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, y60));
    ::SendMessageA(view->m_hwndNotes, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, y60 - row));
    ::SendMessageA(view->m_hwndNotes, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, y60 - 2 * row));
    ::SendMessageA(view->m_hwndNotes, WM_LBUTTONUP, 0, MAKELPARAM(30, y60 - 2 * row));
    const std::vector<std::string> expected = {"92 3C 5A", "92 3C 00", "92 3D 5A",
                                               "92 3D 00", "92 3E 5A", "92 3E 00"};
    EXPECT_EQ(expected, HeardShorts(first));
    EXPECT_EQ(62, streams[0]->GetAt(0).GetKey());
}

} // namespace
