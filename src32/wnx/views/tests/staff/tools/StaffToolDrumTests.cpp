// The staff tools on a five-line percussion staff: a line stands for the
// drums bound to it, so the Draw tool enters the bound key (nudging above
// or below the line's centre steps through the drums bound there), refuses
// a line no drum is bound to, and a Select drag onto another line turns the
// drum into that line's; a picked drum that has no line of its own makes
// its key the one the default line enters. The song is read back by
// midicsv.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/StaveConfig.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"
#include "src32/wnx/views/tests/listviews/ListViewsFixture.h"
#include "src32/wnx/views/tests/staff/StaffPanePoints.h"
#include "src32/wnx/views/tests/staff/StaffViewSource.h"

namespace
{

// The five-line defaults bind 38 and 40 to the snare's space (display 72,
// 40 bound last), 36 to the bass drum's (65); nothing is bound to 88.
const int kSnareLine = 72, kBassDrumLine = 65, kEmptyLine = 88;

class StaffDrumEdit : public ListViewsFixture
{
protected:
    void SetUp() override
    {
        ListViewsFixture::SetUp();
        m_keptOptions = DragDropOptions;
        DragDropOptions = DragDropOptionValues();
        DragDropOptions.notLoaded = false;
        DragDropOptions.askEveryTime = 0;
        m_oldInstance = g_hInstance;
        g_hInstance = ::GetModuleHandleA(nullptr);
        const std::string failed = source.Open();
        ASSERT_TRUE(failed.empty()) << failed;
        track = CTrack::Create(Song(), 0);
        stream = CStream::Create(track, 16, CStream::RecordInTrack);
        track->SetChan(9);
        CStaveConfig drums = track->GetStaveConfig();
        drums.SetClef(ClefPercussionFiveLine);
        track->SetStaveConfig(drums);
        AddDrum(0, 36);
        collecting.tracks = {track};
        view = dynamic_cast<CStaffView*>(GetStaffViewFactory().CreateOrActivate());
        ASSERT_NE(nullptr, view);
        ::ShowWindow(m_frame, SW_SHOWNORMAL);
        ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
        ::MoveWindow(view->GetHwnd(), 0, 0, 800, 500, TRUE);
        Refresh();
        ASSERT_EQ(ClefPercussionFiveLine, Page().page.staves[0].clef);
        ASSERT_NE(nullptr, track->GetPercLayout());
        ResetPercussionCycle();
        m_undo = GetUndoPosition();
    }
    void TearDown() override
    {
        if (view && ::IsWindow(view->GetHwnd()))
            ::DestroyWindow(view->GetHwnd());
        source.Close();
        g_hInstance = m_oldInstance;
        DragDropOptions = m_keptOptions;
        ListViewsFixture::TearDown();
    }
    void AddDrum(long time, int key)
    {
        CEvent note(CEvent::Note);
        note.SetMidiChan(9);
        note.SetTime(time);
        note.SetKey(key);
        note.SetVel(100);
        note.SetDur(240);
        stream->InsertAt(stream->IndexForTimeGT(time), note);
    }
    void Refresh()
    {
        view->Relayout();
        ::UpdateWindow(view->Pane());
    }
    const StaffLayoutView& Page() const { return view->Layout(); }
    // The pane y of a display note's line or space, and a point just far
    // enough above its centre to nudge the choice of drum there (an eighth
    // of a space, rounded).
    int LineY(int display) const { return StaffPaneKeyY(Page(), display); }
    int AboveLine(int display) const { return LineY(display) - ((Page().staffSpace() + 4) >> 3); }
    int XAt(int slot, int ticks) const { return StaffPaneSlotX(Page(), slot, ticks); }
    void Mouse(UINT message, int x, int y, UINT keys = 0)
    {
        ::SendMessageA(view->Pane(), message, keys, MAKELPARAM(x, y));
    }
    // The track's stream of notes (a drop may replace the one made here).
    CStream* Notes() const
    {
        CStreamPtrArray* streams = track->GetStreams();
        return streams->GetCount() > 0 ? streams->GetAt(0) : nullptr;
    }
    // "tick:key" of the track's notes, in order.
    std::string Drums() const
    {
        std::string text;
        CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
            {
                const CEvent e = streams->GetAt(s)->GetAt(i);
                if (e.GetType() == CEvent::Note)
                    text += (text.empty() ? "" : " ") + std::to_string(e.GetTime()) + ":" + std::to_string(e.GetKey());
            }
        return text;
    }
    // The display step the page shows the note at index on.
    int ShownStep(int index)
    {
        StaffNoteSearch search{};
        search.slot = 1;
        search.staff = 0;
        search.stream = Notes();
        search.index = index;
        search.headLeft = -1000000;
        return FindNoteOnPage(Page(), search) ? search.noteCopy.step : -1;
    }
    static int StepOf(int display) { return NoteToStaffPitch(display, 0, 0) & 0xFF; }
    int UndoSteps() const { return GetUndoPosition() - m_undo; }

    StaffViewSource source;
    TrackSourceView& collecting = source.collecting;
    CTrack* track = nullptr;
    CStream* stream = nullptr;
    CStaffView* view = nullptr;

private:
    HINSTANCE m_oldInstance = nullptr;
    int m_undo = 0;
    DragDropOptionValues m_keptOptions;
};

TEST_F(StaffDrumEdit, TheDrawToolEntersTheDrumBoundToTheLineItIsClickedOn)
{
    // Coming onto the snare's space from below, the choice starts at the
    // drum bound there last: 40.
    const int x = XAt(1, 960);
    Mouse(WM_LBUTTONDOWN, x, LineY(kSnareLine), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, x, LineY(kSnareLine), 0);
    EXPECT_EQ("0:36 960:40", Drums());
    EXPECT_EQ(1, UndoSteps());
    // Above the centre of the same space the choice moves on to 38; the
    // pointer goes back to the centre, where the button comes up.
    Refresh();
    const int x2 = XAt(1, 1440);
    Mouse(WM_MOUSEMOVE, x2, LineY(kSnareLine), 0);
    Mouse(WM_MOUSEMOVE, x2, AboveLine(kSnareLine), 0);
    Mouse(WM_LBUTTONDOWN, x2, LineY(kSnareLine), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, x2, LineY(kSnareLine), 0);
    EXPECT_EQ("0:36 960:40 1440:38", Drums());
    EXPECT_EQ(2, UndoSteps());
    // Both show on the snare's space.
    Refresh();
    EXPECT_EQ(StepOf(kSnareLine), ShownStep(1));
    EXPECT_EQ(StepOf(kSnareLine), ShownStep(2));
    const std::string csv = Midicsv("Note_on_c");
    EXPECT_NE(std::string::npos, csv.find(",960,Note_on_c,9,40,100")) << csv;
    EXPECT_NE(std::string::npos, csv.find(",1440,Note_on_c,9,38,100")) << csv;
    // A line no drum is bound to takes nothing.
    Refresh();
    Mouse(WM_LBUTTONDOWN, XAt(2, 0), LineY(kEmptyLine), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, XAt(2, 0), LineY(kEmptyLine), 0);
    EXPECT_EQ(2, UndoSteps());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(StaffDrumEdit, ASelectDragOntoAnotherLineMakesTheDrumThatLinesDrum)
{
    view->SetTool(StaffToolSelect);
    const POINT kick = StaffPaneHead(Page(), stream, 0);
    ASSERT_EQ(LineY(kBassDrumLine), kick.y);
    Mouse(WM_LBUTTONDOWN, kick.x, kick.y, MK_LBUTTON);
    auto* tool = dynamic_cast<CStaffToolSelect*>(view->Tool());
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(CStaffToolSelect::Pressed, tool->DragState());
    Mouse(WM_MOUSEMOVE, kick.x + 4, kick.y, MK_LBUTTON);
    EXPECT_EQ(CStaffToolSelect::Dragging, tool->DragState());
    // Coming onto the snare's space from below, the drag picks the drum
    // bound there last (40), as a click does: the tool's questions about
    // time alone leave the choice alone.
    Mouse(WM_MOUSEMOVE, kick.x, LineY(kSnareLine), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, kick.x, LineY(kSnareLine), 0);
    EXPECT_EQ("0:40", Drums());
    EXPECT_EQ(1, UndoSteps());
    Refresh();
    EXPECT_EQ(StepOf(kSnareLine), ShownStep(0));
}

TEST_F(StaffDrumEdit, APickedDrumWithoutALineBecomesTheDefaultLinesKey)
{
    // 37 has no line: it shows on the default one (display 60).
    AddDrum(480, 37);
    Refresh();
    const int defaultLine = track->GetPercLayout()->GetDefaultDisplayPitch(nullptr, nullptr, nullptr);
    ASSERT_EQ(StepOf(defaultLine), ShownStep(1));
    const POINT stick = StaffPaneHead(Page(), stream, 1);
    Mouse(WM_LBUTTONDOWN, stick.x, stick.y, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, stick.x, stick.y, 0);
    EXPECT_EQ(0, UndoSteps());
    EXPECT_EQ(37, track->GetPercLayout()->GetDefaultRealPitch());
    // A click on the default line now enters 37.
    Refresh();
    const int x = XAt(2, 0);
    Mouse(WM_MOUSEMOVE, x, LineY(defaultLine), 0);
    Mouse(WM_LBUTTONDOWN, x, LineY(defaultLine), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, x, LineY(defaultLine), 0);
    EXPECT_EQ("0:36 480:37 1920:37", Drums());
}

} // namespace
