// The piano roll's pencil: a new note with the view's defaults at the
// snapped place, moves in time and pitch, a Ctrl copy, a resize recorded
// as one step and one that Escape undoes, and Delete mid-drag.
#include <gtest/gtest.h>

#include <string>

#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"

namespace {

class NoteDrawTool : public NoteViewFixture
{
protected:
    void SetUp() override
    {
        NoteViewFixture::SetUp();
        AddNote(0, 60, 480, 64, 3); // x 0..120 at 100 %
        view = Open();
        ASSERT_NE(nullptr, view);
        view->m_tickLeft = 0;
        view->m_nZoomTime = 100;
        ASSERT_NE(nullptr, dynamic_cast<CNoteToolDraw*>(view->m_pNoteTool));
    }
    int Y(int key) const { return view->KeyToY(key) + view->RowHeight() / 2; }
    void Press(int x, int y, UINT keys = 0) { Mouse(view->m_hwndNotes, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON); }
    void Move(int x, int y, UINT keys = 0) { Mouse(view->m_hwndNotes, WM_MOUSEMOVE, x, y, keys | MK_LBUTTON); }
    void Release(int x, int y, UINT keys = 0) { Mouse(view->m_hwndNotes, WM_LBUTTONUP, x, y, keys); }
    // "time:key:duration:velocity:channel" of every note, in stream order.
    std::string Notes() const
    {
        std::string text;
        for (int i = 0; i < m_stream->GetLength(); ++i)
        {
            const CEvent e = m_stream->GetAt(i);
            text += (i ? " " : "") + std::to_string(e.GetTime()) + ":" + std::to_string(e.GetKey()) + ":" +
                    std::to_string(e.GetDur()) + ":" + std::to_string(e.GetVel()) + ":" +
                    std::to_string(e.GetMidiChan());
        }
        return text;
    }
    std::string LastUndoName() const
    {
        CUndoAction* action = GetUndoActionAt(GetUndoActionCount() - 1);
        return action ? action->GetName() : "";
    }
    CNoteView* view = nullptr;
};

TEST_F(NoteDrawTool, AClickOnEmptySpaceDrawsANoteWithTheDefaultsOnTheGrid)
{
    const int before = GetUndoActionCount();
    Press(65, Y(50)); // tick 260; the release snaps it to the sixteenth at 240
    Release(65, Y(50));
    EXPECT_EQ("0:60:480:64:3 240:50:480:100:0", Notes());
    EXPECT_EQ(before + 1, GetUndoActionCount());
    EXPECT_EQ("Insert Event", LastUndoName());
}

TEST_F(NoteDrawTool, MovesInTimeAndPitchAndTheNextNoteTakesTheLastOnesValues)
{
    Press(10, Y(60)); // first third: time, 40 ticks into the note
    Move(70, Y(55));
    Move(130, Y(55));
    Release(130, Y(55));
    EXPECT_EQ("480:60:480:64:3", Notes());
    EXPECT_EQ("Modify Event", LastUndoName());
    Press(180, Y(60)); // middle third of the note now at x 120..240: pitch
    Move(180, Y(62));
    Release(180, Y(62));
    EXPECT_EQ("480:62:480:64:3", Notes());
    Press(400, Y(40));
    Release(400, Y(40));
    EXPECT_EQ("480:62:480:64:3 1560:40:480:64:3", Notes()); // 1600 snaps to 1560
}

TEST_F(NoteDrawTool, CtrlAtThePressCopies)
{
    Press(10, Y(60), MK_CONTROL);
    Move(250, Y(60));
    Release(250, Y(60));
    EXPECT_EQ("0:60:480:64:3 960:60:480:64:3", Notes());
    EXPECT_EQ("Insert Event", LastUndoName());
}

TEST_F(NoteDrawTool, AResizeIsOneStepAndEscapePutsTheNoteBack)
{
    const int before = GetUndoActionCount();
    Press(100, Y(60)); // last third
    Move(170, Y(60));
    EXPECT_EQ(720, m_stream->GetAt(0).GetDur()) << "the length follows the pointer, on the grid";
    Move(240, Y(60));
    Release(240, Y(60));
    EXPECT_EQ("0:60:960:64:3", Notes());
    EXPECT_EQ(before + 1, GetUndoActionCount());
    EXPECT_EQ(960, view->m_wDefDuration);

    Press(200, Y(60));
    Move(300, Y(60));
    EXPECT_EQ(1200, m_stream->GetAt(0).GetDur());
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ("0:60:960:64:3", Notes());
    EXPECT_EQ(before + 1, GetUndoActionCount());
    EXPECT_EQ(nullptr, ::GetCapture());

    // A capture taken away mid-resize aborts it the same way.
    Press(200, Y(60));
    Move(300, Y(60));
    ::SetCapture(m_frame);
    ::ReleaseCapture();
    EXPECT_EQ("0:60:960:64:3", Notes());
    // So does the tool going away with its view.
    Press(200, Y(60));
    Move(300, Y(60));
    ::DestroyWindow(view->GetHwnd());
    EXPECT_EQ("0:60:960:64:3", Notes());
}

TEST_F(NoteDrawTool, DeleteMidDragDiscardsANewNoteAndDeletesAMovedOne)
{
    Press(400, Y(40));
    Move(420, Y(40));
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ("0:60:480:64:3", Notes());
    Press(10, Y(60));
    Move(30, Y(60));
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ("", Notes());
}

} // namespace
