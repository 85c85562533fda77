// Every edit of the piano roll's tools is one step that Edit > Undo takes
// back whole and Redo repeats: notes drawn, moved, resized, erased and
// dragged, velocities stroked, controller lines drawn and erased, markers
// added in the ruler. The song is compared whole before, after, undone and
// redone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "seqeng/model/maps/MarkerMap.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"

namespace {

// At zoom 100 a quarter note is 120 pixels and the grid a sixteenth (30).
class NoteViewUndo : public NoteViewFixture
{
protected:
    // The drag options are global, so they are copied here and put back in TearDown. Clearing
    // askEveryTime lets the drag of the select tool finish without a question, for which that case
    // has no script.
    void SetUp() override
    {
        NoteViewFixture::SetUp();
        m_keptOptions = DragDropOptions;
        DragDropOptions.notLoaded = false;
        DragDropOptions.askEveryTime = 0;
        view = Open();
        ASSERT_NE(nullptr, view);
    }
    void TearDown() override
    {
        NoteViewFixture::TearDown();
        DragDropOptions = m_keptOptions;
    }
    // The song of every case: two notes and a volume ramp on track 0.
    void LaySong()
    {
        // Lays the song anew for each case, so that no case depends on what the one before left in
        // the stream.
        while (m_stream->GetLength() > 0)
            m_stream->RemoveAt(0);
        AddNote(0, 60, 480, 64);   // x 0..120
        AddNote(960, 64, 240, 90); // x 240..300
        for (int i = 0; i < 4; ++i)
        {
            // Four volume events at ticks 0, 240, 480 and 720 with values 40, 60, 80 and 100,
            // which stand at x 0, 60, 120 and 180.
            CEvent volume(CEvent::Control);
            volume.SetTime(i * 240L);
            volume.SetCtrlNum(7);
            volume.SetCtrlVal(40 + 20 * i);
            m_stream->Append(volume);
        }
        m_stream->TemporalSort(); // a clip's events are kept in time order
        view->m_tickLeft = 0;
        view->m_nZoomTime = 100;
        // The view's controller kind and the selection are reset too, since some cases change
        // them.
        view->SetControllerKind(0);
        GetAppSelection()->SelectNone();
        GetAppSelection()->AddTrackToScope(0);
    }

public:
    // What the cases use.
    int Y(int key) const { return view->KeyToY(key) + view->RowHeight() / 2; }
    static void Press(HWND pane, int x, int y, UINT keys = 0) { Mouse(pane, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON); }
    static void Release(HWND pane, int x, int y, UINT keys = 0) { Mouse(pane, WM_LBUTTONUP, x, y, keys); }
    // Sends the messages of a whole gesture, with one move half way. A drag from x 10 to 130
    // passes x 70, and one with equal ends is a click with two moves on the spot.
    void Drag(HWND pane, int x1, int y1, int x2, int y2, UINT keys = 0)
    {
        Mouse(pane, WM_LBUTTONDOWN, x1, y1, keys | MK_LBUTTON);
        Mouse(pane, WM_MOUSEMOVE, (x1 + x2) / 2, (y1 + y2) / 2, keys | MK_LBUTTON);
        Mouse(pane, WM_MOUSEMOVE, x2, y2, keys | MK_LBUTTON);
        Mouse(pane, WM_LBUTTONUP, x2, y2, keys);
    }

    CNoteView* view = nullptr;

protected:
    DragDropOptionValues m_keptOptions;
};

TEST_F(NoteViewUndo, EachToolsEditIsOneStepThatUndoAndRedoTakeWhole)
{
    struct Case
    {
        const char* what;
        int tool;
        // Takes the fixture as a NoteViewUndo pointer. The lambdas are written inside a class
        // derived from it, where C++ allows access through such a pointer to public members but
        // not to protected ones.
        std::function<void(NoteViewUndo*)> edit;
    };
    // With the draw tool, the place of the press on the first note, x 0 to 120, picks the edit: 10
    // takes its start and moves it in time, 60 its middle and moves it in pitch, 110 its end and
    // resizes it.
    const Case cases[] = {
        {"a note drawn", NvToolDraw,
         [](NoteViewUndo* t) { t->Drag(t->view->m_hwndNotes, 400, t->Y(67), 400, t->Y(67)); }},
        {"a note moved in time", NvToolDraw,
         [](NoteViewUndo* t) { t->Drag(t->view->m_hwndNotes, 10, t->Y(60), 130, t->Y(60)); }},
        {"a note moved in pitch", NvToolDraw,
         [](NoteViewUndo* t) { t->Drag(t->view->m_hwndNotes, 60, t->Y(60), 60, t->Y(55)); }},
        {"a note resized", NvToolDraw,
         [](NoteViewUndo* t) { t->Drag(t->view->m_hwndNotes, 110, t->Y(60), 200, t->Y(60)); }},
        {"a note erased", NvToolErase,
         [](NoteViewUndo* t) { t->Drag(t->view->m_hwndNotes, 260, t->Y(64), 260, t->Y(64)); }},
        {"notes dragged by the select tool", NvToolSelect,
         [](NoteViewUndo* t) {
             HWND notes = t->view->m_hwndNotes;
             // A click comes first to select the note; the second press then starts on a selected
             // note and drags it.
             Press(notes, 10, t->Y(60));
             Release(notes, 10, t->Y(60));
             t->Drag(notes, 10, t->Y(60), 72, t->Y(58));
         }},
        {"velocities stroked", NvToolDraw,
         [](NoteViewUndo* t) { t->Drag(t->view->m_hwndCtrl, 0, 27, 320, 60); }},
        {"a controller line", NvToolLine,
         [](NoteViewUndo* t) {
             // The pane edits the controller that it shows, so kind, number and channel are set to
             // the volume ramp before the drag.
             t->view->SetControllerKind(3);
             t->view->m_nCtrlNumber = 7;
             t->view->m_nCtrlChannel = 0;
             t->Drag(t->view->m_hwndCtrl, 30, 0, 200, 60);
         }},
        {"controllers erased", NvToolErase,
         [](NoteViewUndo* t) {
             t->view->SetControllerKind(3);
             t->view->m_nCtrlNumber = 7;
             t->view->m_nCtrlChannel = 0;
             // Sweeps x 50 to 200, over the events at 60, 120 and 180 but not the one at 0.
             t->Drag(t->view->m_hwndCtrl, 50, 40, 200, 40);
         }},
        {"a marker added in the ruler", NvToolDraw,
         [](NoteViewUndo* t) {
             // The script must stand before the press, because the dialog is answered while the
             // click is still being handled.
             DialogScript script({{"Marker", [](HWND dialog) {
                                       ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Bridge");
                                       ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                                   }}});
             Press(t->view->m_hwndRuler, 300, 28, MK_CONTROL);
             Release(t->view->m_hwndRuler, 300, 28, MK_CONTROL);
         }},
    };
    for (const Case& c : cases)
    {
        LaySong();
        ASSERT_TRUE(view->SelectToolPair(c.tool)) << c.what;
        // Cleared after the song is laid, so that the count of 1 below belongs to the edit alone.
        ClearUndoHistory();
        const std::string before = DumpSong(Song());
        c.edit(this);
        const std::string after = DumpSong(Song());
        // Guards the checks that follow: an edit that missed its target would make all the
        // comparisons hold without proving anything.
        EXPECT_NE(before, after) << c.what;
        EXPECT_EQ(1, GetUndoActionCount()) << c.what;
        ASSERT_TRUE(UndoOneStep()) << c.what;
        EXPECT_EQ(before, DumpSong(Song())) << c.what;
        ASSERT_TRUE(RedoOneStep()) << c.what;
        EXPECT_EQ(after, DumpSong(Song())) << c.what;
        ASSERT_TRUE(UndoOneStep()) << c.what;
        // LaySong empties the stream but not the marker map, so markers are removed here.
        while (Song()->GetMarkerMap()->GetLength() > 0)
            Song()->GetMarkerMap()->RemoveAt(0);
    }
}

} // namespace
