// The piano roll's controller pane tools: a velocity stroke over 100 notes
// is one "Draw Velocities" step, a note left of the stroke's first column
// keeps its velocity, a controller line writes one event per row change
// for each controller kind, and the eraser removes only the kind shown.
#include <gtest/gtest.h>

#include <string>

#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"

namespace {

// Drives the controller pane with mouse messages and checks what reaches the stream and the undo
// history. A test fills m_stream, opens the view through OpenAt, strokes across m_hwndCtrl, then
// reads the events back by index. OpenAt has to fix the left edge and zoom before the first
// stroke, since the expected times rest on them: at 100 % one pixel is 4 ticks.
class ControllerTools : public NoteViewFixture
{
protected:
    CNoteView* OpenAt(int zoom)
    {
        CNoteView* view = Open();
        if (view)
        {
            view->m_tickLeft = 0;
            view->m_nZoomTime = zoom;
        }
        return view;
    }
    // Each move is interpolated with integer division, and the last lands exactly on (x2, y2).
    // From 0 to 599 in 40 steps the moves fall at 14, 29 and so on, so a tool must fill the
    // columns between two moves itself.
    void Stroke(CNoteView* view, int x1, int y1, int x2, int y2, int steps = 1)
    {
        HWND pane = view->m_hwndCtrl;
        Mouse(pane, WM_LBUTTONDOWN, x1, y1, MK_LBUTTON);
        for (int i = 1; i <= steps; ++i)
            Mouse(pane, WM_MOUSEMOVE, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, MK_LBUTTON);
        Mouse(pane, WM_LBUTTONUP, x2, y2);
    }
    void AddEvent(CEvent e) { m_stream->Append(e); }
    std::string LastUndoName() const
    {
        CUndoAction* action = GetUndoActionAt(GetUndoActionCount() - 1);
        return action ? action->GetName() : "";
    }
};

TEST_F(ControllerTools, AVelocityStrokeOverAHundredNotesIsOneStep)
{
    // The last note starts at tick 2376, x 594, just inside a stroke that ends at 599. The
    // channels rotate through 0, 1 and 2, so the stroke has to reach notes of each.
    for (int i = 0; i < 100; ++i)
        AddNote(i * 24L, 60 + i % 12, 20, 64, i % 3); // 6 pixels apart at 100 %
    CNoteView* view = OpenAt(100);
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(0, view->m_nCtrlKind);
    const int before = GetUndoActionCount();
    Stroke(view, 0, 27, 599, 27, 40); // row 27: velocity 100
    EXPECT_EQ(before + 1, GetUndoActionCount());
    EXPECT_EQ("Draw Velocities", LastUndoName());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(100, m_stream->GetAt(i).GetVel()) << i;
}

TEST_F(ControllerTools, ANoteLeftOfTheFirstDrawnColumnKeepsItsVelocity)
{
    AddNote(132, 60, 20, 64); // at 30 %: x 9, though tick 132 is the stroke's first tick
    AddNote(200, 62, 20, 64); // x 15
    CNoteView* view = OpenAt(30);
    ASSERT_NE(nullptr, view);
    // Truncation makes the mapping lossy. Column 10 gives 10 * 100 / 30 = 33, then 33 * 4 = tick
    // 132, but tick 132 goes back to 33 * 30 / 100 = column 9. Choosing notes by tick alone would
    // change one drawn left of the stroke.
    ASSERT_EQ(132, view->XToTick(10));
    ASSERT_EQ(9, view->TickToX(132));
    Stroke(view, 10, 27, 50, 27, 4);
    EXPECT_EQ(64, m_stream->GetAt(0).GetVel());
    EXPECT_EQ(100, m_stream->GetAt(1).GetVel());
}

TEST_F(ControllerTools, ALineWritesOneEventPerRowChangeForEachKind)
{
    CNoteView* view = OpenAt(100);
    ASSERT_NE(nullptr, view);
    view->OnCommand(NvToolLine, nullptr, BN_CLICKED);
    ASSERT_NE(nullptr, dynamic_cast<CValueToolLine*>(view->m_pValueTool));
    struct Case
    {
        int kind, number;
        CEvent::Type type;
        int firstValue, lastValue;
    };
    // From row 0 down to row 20 over 40 columns: a new row every second column.
    const Case cases[] = {
        {1, 0, CEvent::Wheel, 16383, 16383 - 20 * 128 + 1},
        {2, 0, CEvent::ChanAft, 127, 107},
        {3, 7, CEvent::Control, 127, 107},
        {4, 300, CEvent::RPN, 16383, 16383 - 20 * 128},
        {5, 1000, CEvent::NRPN, 16383, 16383 - 20 * 128},
    };
    for (const Case& c : cases)
    {
        // Events of the previous kind would spoil both the count of 21 and the indexes 0 and 20
        // read below.
        while (m_stream->GetLength() > 0)
            m_stream->RemoveAt(0);
        view->SetControllerKind(c.kind);
        view->m_nCtrlNumber = c.number;
        view->m_nCtrlChannel = 4;
        const int before = GetUndoActionCount();
        // A single move spans all 40 columns. Rows 0 to 20 inclusive make 21 events.
        Stroke(view, 0, 0, 40, 20);
        ASSERT_EQ(21, m_stream->GetLength()) << c.kind;
        EXPECT_EQ(before + 1, GetUndoActionCount()) << c.kind;
        EXPECT_EQ("Draw Controllers", LastUndoName()) << c.kind;
        auto valueOf = [&](const CEvent& e) {
            return c.type == CEvent::Wheel ? e.GetWheel() : c.type == CEvent::ChanAft ? e.GetPressure() : e.GetCtrlVal();
        };
        const CEvent first = m_stream->GetAt(0), last = m_stream->GetAt(20);
        EXPECT_EQ(c.type, first.GetType()) << c.kind;
        EXPECT_EQ(4, first.GetMidiChan()) << c.kind;
        EXPECT_EQ(c.firstValue, valueOf(first)) << c.kind;
        EXPECT_EQ(c.lastValue, valueOf(last)) << c.kind;
        EXPECT_EQ(0, first.GetTime()) << c.kind;
        EXPECT_EQ(160, last.GetTime()) << c.kind; // column 40
        // The wheel and channel aftertouch rows carry a number of 0 only to fill the table, so it
        // isn't compared.
        if (c.kind >= 3)
        {
            EXPECT_EQ(c.number, first.GetCtrlNum()) << c.kind;
        }
    }
}

TEST_F(ControllerTools, TheEraserRemovesOnlyTheKindShown)
{
    AddNote(0, 60, 480);
    for (int i = 0; i < 4; ++i)
    {
        CEvent volume(CEvent::Control);
        volume.SetTime(i * 120L);
        volume.SetCtrlNum(7);
        volume.SetCtrlVal(100);
        AddEvent(volume);
        CEvent pan(CEvent::Control);
        pan.SetTime(i * 120L);
        pan.SetCtrlNum(10);
        pan.SetCtrlVal(64);
        AddEvent(pan);
    }
    CNoteView* view = OpenAt(100);
    ASSERT_NE(nullptr, view);
    view->OnCommand(NvToolErase, nullptr, BN_CLICKED);
    Stroke(view, 0, 50, 200, 50, 5); // velocities: nothing to erase
    EXPECT_EQ(9, m_stream->GetLength());
    view->SetControllerKind(3);
    view->m_nCtrlNumber = 7;
    view->m_nCtrlChannel = 0;
    // The columns cover ticks 0 to 800 and so all four times. A volume of 100 belongs to row 27,
    // which rows 50 to 90 never touch: the eraser goes by column, not by value.
    Stroke(view, 0, 50, 200, 90, 5);
    // Of nine events the four volumes go; the note and the four pans stay.
    ASSERT_EQ(5, m_stream->GetLength());
    EXPECT_EQ("Erase Controllers", LastUndoName());
    for (int i = 0; i < m_stream->GetLength(); ++i)
        EXPECT_NE(7, m_stream->GetAt(i).GetType() == CEvent::Control ? m_stream->GetAt(i).GetCtrlNum() : -1);
}

} // namespace
