// The piano roll's select tool: clicks that replace, add and toggle, the
// rubber band, a drag that moves notes by grid steps and semitones in one
// undo step (Ctrl at the release copies), and Escape and Delete mid-drag.
#include <gtest/gtest.h>

#include <string>

#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"

namespace {

class NoteSelectTool : public NoteViewFixture
{
protected:
    void SetUp() override
    {
        NoteViewFixture::SetUp();
        // Drops go ahead without the options dialog.
        m_keptOptions = DragDropOptions;
        DragDropOptions = DragDropOptionValues();
        DragDropOptions.notLoaded = false;
        DragDropOptions.askEveryTime = 0;
        AddNote(0, 60, 480);   // x 0..120 at 100 %
        AddNote(480, 62, 240); // x 120..180
        AddNote(1920, 64, 480);
        view = Open();
        ASSERT_NE(nullptr, view);
        view->m_tickLeft = 0;
        view->m_nZoomTime = 100;
        view->OnCommand(NvToolSelect, nullptr, BN_CLICKED);
        ASSERT_NE(nullptr, dynamic_cast<CNoteToolSelect*>(view->m_pNoteTool));
        GetAppSelection()->AddTrackToScope(0);
    }
    void TearDown() override
    {
        NoteViewFixture::TearDown();
        DragDropOptions = m_keptOptions;
    }
    int Y(int key) const { return view->KeyToY(key) + view->RowHeight() / 2; }
    void Click(int x, int y, UINT keys = 0)
    {
        Mouse(view->m_hwndNotes, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
        Mouse(view->m_hwndNotes, WM_LBUTTONUP, x, y, keys);
    }
    void Drag(int x1, int y1, int x2, int y2, UINT keys = 0)
    {
        Mouse(view->m_hwndNotes, WM_LBUTTONDOWN, x1, y1, keys | MK_LBUTTON);
        Mouse(view->m_hwndNotes, WM_MOUSEMOVE, (x1 + x2) / 2, (y1 + y2) / 2, keys | MK_LBUTTON);
        Mouse(view->m_hwndNotes, WM_MOUSEMOVE, x2, y2, keys | MK_LBUTTON);
        Mouse(view->m_hwndNotes, WM_LBUTTONUP, x2, y2, keys);
    }
    std::string LastUndoName() const
    {
        CUndoAction* action = GetUndoActionAt(GetUndoActionCount() - 1);
        return action ? action->GetName() : "";
    }
    CNoteView* view = nullptr;
    DragDropOptionValues m_keptOptions;
};

TEST_F(NoteSelectTool, ClicksReplaceAddAndToggle)
{
    Click(10, Y(60));
    EXPECT_EQ("0", Selected());
    Click(130, Y(62));
    EXPECT_EQ("1", Selected());
    Click(10, Y(60), MK_SHIFT);
    EXPECT_EQ("0 1", Selected());
    Click(10, Y(60)); // a press on a selected note keeps the selection
    EXPECT_EQ("0 1", Selected());
    Click(10, Y(60), MK_CONTROL);
    EXPECT_EQ("1", Selected());
    Click(400, Y(70)); // empty space
    EXPECT_EQ("", Selected());
}

TEST_F(NoteSelectTool, ABandSelectsTheNotesWhollyInside)
{
    // From above key 63's row down past key 59, 0..200 pixels: the notes of
    // 60 and 62 lie inside; 64 starts far to the right.
    Drag(0, view->KeyToY(63) + 2, 200, view->KeyToY(59) + 2);
    EXPECT_EQ("0 1", Selected());
    // Ending before the second note's end leaves it out.
    Drag(0, view->KeyToY(63) + 2, 170, view->KeyToY(59) + 2);
    EXPECT_EQ("0", Selected());
    Drag(0, view->KeyToY(63) + 2, 200, view->KeyToY(59) + 2, MK_CONTROL); // toggles
    EXPECT_EQ("1", Selected());
}

TEST_F(NoteSelectTool, ADragMovesByGridStepsAndSemitonesInOneStep)
{
    Click(10, Y(60));
    Click(130, Y(62), MK_SHIFT);
    const int before = GetUndoActionCount();
    // 62 pixels right (248 ticks: two sixteenths on the grid), two rows down.
    Drag(10, Y(60), 72, Y(58));
    EXPECT_EQ("240:58 720:60 1920:64", Notes());
    EXPECT_EQ(before + 1, GetUndoActionCount());
    EXPECT_EQ("Drag Move", LastUndoName());
    // Ctrl at the release copies; a drag left past 0 lands the earliest on 0.
    Drag(250 / 4 + 2, Y(58), 1, Y(58), MK_CONTROL);
    EXPECT_EQ(5, m_stream->GetLength());
    EXPECT_EQ("Drag Copy", LastUndoName());
    EXPECT_EQ(0, m_stream->GetAt(0).GetTime());
}

TEST_F(NoteSelectTool, EscapeMidDragChangesNothingAndDeleteDeletesTheSelection)
{
    Click(10, Y(60));
    Mouse(view->m_hwndNotes, WM_LBUTTONDOWN, 10, Y(60), MK_LBUTTON);
    Mouse(view->m_hwndNotes, WM_MOUSEMOVE, 60, Y(55), MK_LBUTTON);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    Mouse(view->m_hwndNotes, WM_LBUTTONUP, 60, Y(55));
    EXPECT_EQ("0:60 480:62 1920:64", Notes());
    EXPECT_EQ(nullptr, ::GetCapture());

    Mouse(view->m_hwndNotes, WM_LBUTTONDOWN, 10, Y(60), MK_LBUTTON);
    Mouse(view->m_hwndNotes, WM_MOUSEMOVE, 60, Y(55), MK_LBUTTON);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ("480:62 1920:64", Notes());
}

TEST_F(NoteSelectTool, TheTimerStartsADragWithoutAMove)
{
    Mouse(view->m_hwndNotes, WM_LBUTTONDOWN, 10, Y(60), MK_LBUTTON);
    auto* tool = dynamic_cast<CNoteToolSelect*>(view->m_pNoteTool);
    ASSERT_NE(nullptr, tool);
    Mouse(view->m_hwndNotes, WM_MOUSEMOVE, 12, Y(60) + 2, MK_LBUTTON); // below 3 pixels
    EXPECT_EQ(CNoteToolSelect::Pressed, tool->m_state);
    ::SendMessageA(view->m_hwndNotes, WM_TIMER, 1, 0);
    EXPECT_EQ(CNoteToolSelect::Dragging, tool->m_state);
    Mouse(view->m_hwndNotes, WM_LBUTTONUP, 12, Y(60) + 2);
    EXPECT_EQ(CNoteToolSelect::Idle, tool->m_state);
    EXPECT_EQ("0:60 480:62 1920:64", Notes());
}

} // namespace
