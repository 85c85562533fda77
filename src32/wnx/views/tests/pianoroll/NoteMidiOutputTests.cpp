// For the host-side check (scripts/pianoroll-midicsv.sh): edits made with
// the piano roll's tools, each saved as the program saves a song it keeps
// as a Standard MIDI File into the folder VLW_VIEWS_MIDI_OUT names, for an
// independent tool to read: a select drag that moves two notes and a Ctrl
// drag that copies them, a velocity stroke over 100 notes, and a
// controller line for each controller kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"

namespace {

class NoteViewMidiOutput : public NoteViewFixture
{
protected:
    void SetUp() override
    {
        NoteViewFixture::SetUp();
        m_folder = std::getenv("VLW_VIEWS_MIDI_OUT") ? std::getenv("VLW_VIEWS_MIDI_OUT") : "";
        m_keptOptions = DragDropOptions;
        DragDropOptions = DragDropOptionValues();
        DragDropOptions.notLoaded = false;
        DragDropOptions.askEveryTime = 0;
    }
    void TearDown() override
    {
        NoteViewFixture::TearDown();
        DragDropOptions = m_keptOptions;
    }
    CNoteView* OpenAt100()
    {
        CNoteView* view = Open();
        if (view)
        {
            view->m_tickLeft = 0;
            view->m_nZoomTime = 100;
        }
        return view;
    }
    void Drag(HWND pane, int x1, int y1, int x2, int y2, UINT keys = 0, int steps = 2)
    {
        Mouse(pane, WM_LBUTTONDOWN, x1, y1, keys | MK_LBUTTON);
        for (int i = 1; i <= steps; ++i)
            Mouse(pane, WM_MOUSEMOVE, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, keys | MK_LBUTTON);
        Mouse(pane, WM_LBUTTONUP, x2, y2, keys);
    }
    // Empties every stream of the track (a copy may have made a stream).
    void Clear()
    {
        CStreamPtrArray* streams = m_track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            streams->GetAt(s)->RemoveAll();
    }
    void Save(const std::string& name)
    {
        Song()->SetFileType(CSeq::MidiFile1);
        ByteFile file;
        ASSERT_EQ(CSeq::Ok, Song()->Save(file));
        std::ofstream(m_folder + "\\" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data.data()), static_cast<long>(file.data.size()));
    }
    std::string m_folder;

private:
    DragDropOptionValues m_keptOptions;
};

TEST_F(NoteViewMidiOutput, HostOutput)
{
    if (m_folder.empty())
        GTEST_SKIP() << "VLW_VIEWS_MIDI_OUT is not set (run by the host-side check)";
    AddNote(0, 60, 480);
    AddNote(480, 62, 240);
    AddNote(1920, 64, 480);
    CNoteView* view = OpenAt100();
    ASSERT_NE(nullptr, view);
    GetAppSelection()->AddTrackToScope(0);
    view->OnCommand(NvToolSelect, nullptr, BN_CLICKED);
    HWND notes = view->m_hwndNotes;
    auto y = [&](int key) { return view->KeyToY(key) + view->RowHeight() / 2; };
    Drag(notes, 10, y(60), 10, y(60), 0, 0); // a click: note 0
    Drag(notes, 130, y(62), 130, y(62), MK_SHIFT, 0);
    // Two sixteenths right and two semitones down, one undo step.
    int before = GetUndoActionCount();
    Drag(notes, 10, y(60), 72, y(58));
    ASSERT_EQ(before + 1, GetUndoActionCount());
    ASSERT_EQ("240:58 720:60 1920:64", Notes());
    Save("drag-move.mid");
    // Ctrl copies them two sixteenths back to the left and a semitone up.
    before = GetUndoActionCount();
    Drag(notes, 72, y(58), 10, y(59), MK_CONTROL);
    ASSERT_EQ(before + 1, GetUndoActionCount());
    Save("drag-copy.mid");

    // A velocity stroke over 100 notes on three channels: all 100.
    Clear();
    for (int i = 0; i < 100; ++i)
        AddNote(i * 24L, 60 + i % 12, 20, 64, i % 3);
    view->OnCommand(NvToolDraw, nullptr, BN_CLICKED);
    view->SetControllerKind(0);
    before = GetUndoActionCount();
    Drag(view->m_hwndCtrl, 0, 27, 599, 27, 0, 40);
    ASSERT_EQ(before + 1, GetUndoActionCount());
    Save("velocities.mid");

    // A line from row 0 down to row 20 over 40 columns, for each kind on
    // channel 5: an event at every second column.
    view->OnCommand(NvToolLine, nullptr, BN_CLICKED);
    const int numbers[] = {0, 0, 0, 7, 300, 1000};
    for (int kind = 1; kind <= 5; ++kind)
    {
        m_stream->RemoveAll();
        view->SetControllerKind(kind);
        view->m_nCtrlNumber = numbers[kind];
        view->m_nCtrlChannel = 4;
        before = GetUndoActionCount();
        Drag(view->m_hwndCtrl, 0, 0, 40, 20, 0, 1);
        ASSERT_EQ(before + 1, GetUndoActionCount()) << kind;
        ASSERT_EQ(21, m_stream->GetLength()) << kind;
        Save("line-" + std::to_string(kind) + ".mid");
    }
}

} // namespace
