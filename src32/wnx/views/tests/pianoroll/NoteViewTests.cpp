// The piano-roll view in a frame of the test's own: a new view's defaults,
// the saved record (round trip, wrong length, damaged zooms, rescaled
// snap), the hit zones of notes, the erase tool, Escape and Delete during
// a gesture, the zoom buttons, the ruler's click, the hints that close or
// rescale the view, and pictures of a dense song.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteViewRecord.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Opens real piano-roll windows through the fixture, drives them with button commands, mouse, key
// and hint messages, and then reads the view's fields, the note stream, the application's
// selection and the undo count. Tests that aim at pixels first set m_tickLeft to 0 and m_nZoomTime
// to 100, which makes one pixel four ticks, so x 33 is tick 132. Vertical positions come from the
// view's own KeyToY and RowHeight. Drawing is checked by eye from saved pictures, and that test is
// skipped where none can be taken.
class NoteViewTest : public NoteViewFixture
{
};

// A note tool that only records the mouse-ups it is handed.
class RecordingNoteTool : public CNoteTool
{
public:
    // LoadCursor with a null instance gives a cursor shared by the system, so nobody has to
    // destroy it.
    RecordingNoteTool() : CNoteTool(::LoadCursor(nullptr, IDC_ARROW)) {}
    // Ends the gesture as well as recording it: the capture that the test set by hand is given
    // back, but not if another window holds it by then.
    void OnMouseUp(HWND window, int x, int y, UINT keys) override
    {
        ups.push_back({x, y, keys});
        if (::GetCapture() == window)
            ::ReleaseCapture();
    }
    // The members stay in the order x, y, keys, because OnMouseUp fills them by position.
    struct Up
    {
        int x, y;
        UINT keys;
    };
    std::vector<Up> ups;
};

TEST_F(NoteViewTest, ANewViewStartsWithItsDefaultsAtNow)
{
    // Now and the channel are set before Open because the view picks both up as it starts. Values
    // other than zero keep a field that was never filled from passing.
    Song()->SetNow(1920);
    m_track->SetChan(3);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(m_track, view->m_pTrack);
    EXPECT_EQ(0, view->m_nTrack);
    EXPECT_EQ(1920, view->m_tickLeft);
    EXPECT_EQ(1920, view->m_tickNow);
    EXPECT_EQ(50, view->m_nZoomTime);
    EXPECT_EQ(2, view->m_nZoomKeys);
    EXPECT_EQ(72, view->m_nTopKey);
    EXPECT_EQ(NvToolDraw, view->CurrentToolButton());
    EXPECT_NE(nullptr, dynamic_cast<CNoteToolDraw*>(view->m_pNoteTool));
    EXPECT_NE(nullptr, view->m_pValueTool);
    EXPECT_EQ(120, view->m_snap.grid); // a sixteenth note
    EXPECT_TRUE(view->m_snap.on);
    EXPECT_EQ(0, view->m_nCtrlKind);
    EXPECT_EQ(3, view->m_nCtrlChannel);
    EXPECT_EQ(480, view->m_wDefDuration);
    EXPECT_EQ(100, view->m_nDefVelocity);
    EXPECT_EQ(&GetNoteViewFactory(), view->GetFactory());
    char title[128] = "";
    ::GetWindowTextA(view->GetHwnd(), title, sizeof title);
    EXPECT_NE(nullptr, std::strstr(title, "Track 1")) << title;
    // Any number of views may be open.
    CNoteView* second = Open();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(view, second);
    // The panes sit where the layout puts them.
    RECT notes;
    ::GetWindowRect(view->m_hwndNotes, &notes);
    ::MapWindowPoints(nullptr, view->GetHwnd(), reinterpret_cast<POINT*>(&notes), 2);
    // GetWindowRect answers in screen coordinates. Mapping both corners into the view first makes
    // the expected 84 and 56 independent of where the frame stands on the screen.
    EXPECT_EQ(7 * 12, notes.left);
    EXPECT_EQ(16 * 7 / 2, notes.top);
}

TEST_F(NoteViewTest, TheRecordRoundTripsAndDamagedValuesGiveDefaults)
{
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    // Move the saved values off their defaults, so that a record of plain defaults would fail. The
    // two zooms count in opposite directions: zooming in on time raises 50 to 60, zooming out on
    // keys raises 2 to 3.
    view->OnCommand(NvZoomInTime, nullptr, BN_CLICKED);
    view->OnCommand(NvZoomOutKeys, nullptr, BN_CLICKED);
    view->OnCommand(NvToolErase, nullptr, BN_CLICKED);
    view->m_nCtrlPaneHeight = 100;
    ByteFile saved;
    ASSERT_EQ(1, view->SaveState(&saved));
    // The length is asserted before the copy, since memcpy from a shorter buffer would read past
    // its end.
    ASSERT_EQ(96u, saved.data.size());
    NoteViewRecord record;
    std::memcpy(&record, saved.data.data(), sizeof record);
    // 44 is the size of the Win32 WINDOWPLACEMENT: three 4-byte fields, two points and a
    // rectangle, 12 + 16 + 16.
    EXPECT_EQ(44u, record.placement.length);
    EXPECT_EQ(0, record.track);
    EXPECT_EQ(100, record.ctrlPaneHeight);
    EXPECT_EQ(60, record.zoomTime);
    EXPECT_EQ(3, record.zoomKeys);
    EXPECT_EQ(1, record.ctrlScale);
    EXPECT_EQ(1, record.snapEnabled);
    EXPECT_EQ(120, record.snapGrid);
    EXPECT_EQ(480, record.snapPpq);
    EXPECT_EQ(NvToolErase, record.toolId);

    struct Case
    {
        int zoomTime, zoomKeys, height, snapGrid, snapPpq, tool, channel;
        int wantTime, wantKeys, wantHeight, wantGrid, wantTool;
    };
    // Zooms that are not accepted go back to the defaults 50 and 2, not to the nearest step: 35
    // gives 50 and so does 110. The pane height is clamped instead, 500 to 132 and -3 to 0. The
    // grid follows the time base, 240 * 480 / 960 = 120, and a time base of 0 gives a grid of 1.
    // The order of rows matters, as the last two expect the line tool that the third one chose.
    const Case cases[] = {
        {80, 6, 50, 240, 960, NvToolSelect, 9, 80, 6, 50, 120, NvToolSelect}, // snap rescaled to 480
        {0, 0, 500, 120, 480, NvToolScrub, 9, 50, 2, 132, 120, NvToolScrub},   // 0 would divide
        {35, 5, -3, 1, 480, NvToolLine, 9, 50, 2, 0, 1, NvToolLine},
        {110, 16, 132, 240, 0, -1, 9, 50, 2, 132, 1, NvToolLine},             // no tool named: it stays
        {20, 12, 10, 60, 480, NvZoomInTime, 9, 20, 12, 10, 60, NvToolLine},   // a zoom id presses nothing
    };
    for (const Case& c : cases)
    {
        // The record saved above is reused, so fields that a case does not name, such as the
        // placement, keep valid values.
        record.zoomTime = c.zoomTime;
        record.zoomKeys = c.zoomKeys;
        record.ctrlPaneHeight = c.height;
        record.snapGrid = c.snapGrid;
        record.snapPpq = c.snapPpq;
        record.toolId = c.tool;
        record.ctrlChannel = c.channel;
        ByteFile file;
        file.data.assign(reinterpret_cast<unsigned char*>(&record),
                         reinterpret_cast<unsigned char*>(&record) + sizeof record);
        ASSERT_EQ(1, view->LoadState(&file, nullptr, 96, 0)) << c.zoomTime;
        EXPECT_EQ(c.wantTime, view->m_nZoomTime) << c.zoomTime;
        EXPECT_EQ(c.wantKeys, view->m_nZoomKeys) << c.zoomTime;
        EXPECT_EQ(c.wantHeight, view->m_nCtrlPaneHeight) << c.zoomTime;
        EXPECT_EQ(c.wantGrid, view->m_snap.grid) << c.zoomTime;
        EXPECT_EQ(c.wantTool, view->CurrentToolButton()) << c.zoomTime;
        EXPECT_EQ(0, view->m_nCtrlChannel) << "the saved channel is not applied";
        // Pixel 100 must lie at another tick than the left edge. A time scale of zero would put
        // both at the same one.
        EXPECT_NE(view->m_tickLeft, view->XToTick(100)); // the mapping works
    }
    // A record of another length, or cut short, changes nothing.
    const int zoom = view->m_nZoomTime;
    // Here the bytes are all there but the stated length is wrong; in the next call the length is
    // right and the file ends after 40 bytes. Each must be refused by itself.
    ByteFile longFile(std::vector<uint8_t>(100, 0));
    EXPECT_EQ(0, view->LoadState(&longFile, nullptr, 100, 0));
    ByteFile shortFile(std::vector<uint8_t>(40, 0));
    EXPECT_EQ(0, view->LoadState(&shortFile, nullptr, 96, 0));
    // The last case left 20, which is neither 0 nor the default 50, so zeros that were applied or
    // replaced by defaults would both show.
    EXPECT_EQ(zoom, view->m_nZoomTime);
}

TEST_F(NoteViewTest, FromALayoutTheKeysAreFittedToTheNotes)
{
    AddNote(0, 40, 480);
    AddNote(480, 50, 480);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    ByteFile saved;
    ASSERT_EQ(1, view->SaveState(&saved));
    // Saving leaves the file position behind the record, so it has to go back before the same file
    // can be read.
    saved.Seek(0, CFile::FromStart);
    // The last argument is 1 here and 0 in the other loads. It makes the view choose its top key
    // from the notes.
    ASSERT_EQ(1, view->LoadState(&saved, nullptr, 96, 1));
    const int rows = view->NotePaneHeight() / view->RowHeight();
    // The notes' keys, 40 to 50, are centred in the pane. With 20 rows the top key is (20 + 40 -
    // 50) / 2 + 50 = 55, which shows keys 55 to 36. In a very tall pane the lower bound counts:
    // 100 rows would give 95, but the top is held at 100 so that the bottom row does not fall
    // below the keyboard.
    EXPECT_EQ(std::max((rows + 40 - 50) / 2 + 50, rows), view->m_nTopKey);
}

TEST_F(NoteViewTest, HitZonesOfNotes)
{
    AddNote(0, 60, 480);    // x 0..120 at 100 %
    AddNote(0, 62, 960);    // x 0..240
    AddNote(240, 62, 240);  // x 60..120, over the one before
    AddNote(960, 64, 3);    // shown a thirty-second long: x 240..255
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    view->m_tickLeft = 0;
    view->m_nZoomTime = 100;
    const int row = view->RowHeight();
    // Aims at the middle of a key's row, away from the borders between rows.
    auto yOf = [&](int key) { return view->KeyToY(key) + row / 2; };
    struct Case
    {
        int x, key;
        int zone, index;
    };
    // Zone 1 is the left part of a note, 2 the middle, 3 the right part and 0 a miss, whose index
    // is -1. On key 62, x 70 lies in both notes and the later one, index 2, wins; x 200 is beyond
    // its end and finds the longer note 1. The note of 3 ticks is still hit at x 252 because its
    // drawn length counts, not its stored one.
    const Case cases[] = {
        {10, 60, 1, 0},  {60, 60, 2, 0}, {100, 60, 3, 0}, {121, 60, 0, -1}, {10, 61, 0, -1},
        {30, 62, 1, 1},  {70, 62, 1, 2}, {119, 62, 3, 2}, {200, 62, 3, 1},  {252, 64, 3, 3},
        {241, 64, 1, 3},
    };
    for (const Case& c : cases)
    {
        CStream* stream = nullptr;
        // Starts at a value that no case expects, so a miss has to write -1 and cannot pass by
        // leaving the variable alone.
        int index = 7;
        long tick = -1;
        EXPECT_EQ(c.zone, view->HitTestNote(view->m_hwndNotes, c.x, yOf(c.key), &stream, &index, &tick))
            << c.x << " key " << c.key;
        EXPECT_EQ(c.index, index) << c.x << " key " << c.key;
        EXPECT_EQ(c.index < 0 ? nullptr : m_stream, stream);
        // The tick is reported for misses too: x 121 on key 60 hits nothing and still gives 484.
        EXPECT_EQ(c.x * 4, tick);
    }
    // In drum mode every note is a diamond a thirty-second long, hit in halves.
    view->m_bDrumMode = 1;
    CStream* stream = nullptr;
    int index = -1;
    // The diamond is 60 ticks or 15 pixels wide from x 0, so 5 and 10 fall on either side of its
    // middle. At x 60, zone 2 of the same note outside drum mode, there is nothing left to hit.
    EXPECT_EQ(1, view->HitTestNote(view->m_hwndNotes, 5, yOf(60), &stream, &index, nullptr));
    EXPECT_EQ(2, view->HitTestNote(view->m_hwndNotes, 10, yOf(60), &stream, &index, nullptr));
    EXPECT_EQ(0, view->HitTestNote(view->m_hwndNotes, 60, yOf(60), &stream, &index, nullptr));
}

TEST_F(NoteViewTest, TheEraseToolRemovesTheNoteUnderThePointerAsOneStep)
{
    AddNote(0, 60, 480);
    AddNote(960, 60, 480);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    view->m_tickLeft = 0;
    view->m_nZoomTime = 100;
    view->OnCommand(NvToolErase, nullptr, BN_CLICKED);
    ASSERT_NE(nullptr, dynamic_cast<CNoteToolErase*>(view->m_pNoteTool));
    const int y = view->KeyToY(60) + 2;
    // Compared as a difference, because the undo history is not emptied here and may hold earlier
    // steps.
    const int before = GetUndoActionCount();
    Mouse(view->m_hwndNotes, WM_LBUTTONDOWN, 180, y, MK_LBUTTON); // between the two notes
    Mouse(view->m_hwndNotes, WM_LBUTTONUP, 180, y);
    EXPECT_EQ(2, m_stream->GetLength());
    Mouse(view->m_hwndNotes, WM_LBUTTONDOWN, 300, y, MK_LBUTTON); // the second, x 240..360
    Mouse(view->m_hwndNotes, WM_LBUTTONUP, 300, y);
    ASSERT_EQ(1, m_stream->GetLength());
    EXPECT_EQ(0, m_stream->GetAt(0).GetTime());
    // Exactly one step for both clicks together: the click between the notes must not leave an
    // empty one.
    EXPECT_EQ(before + 1, GetUndoActionCount());
}

TEST_F(NoteViewTest, EscapeAndDeleteEndAGestureAsMouseUpsAndDeleteAloneDeletesTheSelection)
{
    AddNote(0, 60, 480);
    AddNote(960, 62, 480);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    auto* tool = new RecordingNoteTool;
    // The old tool is deleted and the pointer replaced before any message is sent, since the view
    // calls its tool through this pointer. The test does not delete the replacement itself.
    delete view->m_pNoteTool;
    view->m_pNoteTool = tool;
    ::SetCapture(view->m_hwndNotes);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    ::SetCapture(view->m_hwndNotes);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(2u, tool->ups.size());
    // A key that ends a gesture reaches the tool as a mouse-up at 0, 0 with a special keys value,
    // 0xFFFE for Escape and 0xFFFF for Delete, so a tool must look at keys before it uses the
    // position.
    EXPECT_EQ(0xFFFEu, tool->ups[0].keys);
    EXPECT_EQ(0xFFFFu, tool->ups[1].keys);
    EXPECT_EQ(0, tool->ups[0].x);
    EXPECT_EQ(0, tool->ups[0].y);
    EXPECT_EQ(2, m_stream->GetLength()) << "Delete during a gesture deletes no selection";
    // Keys that scroll do nothing while a pane holds the mouse.
    ::SetCapture(view->m_hwndNotes);
    const int top = view->m_nTopKey;
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(top, view->m_nTopKey);
    ::ReleaseCapture();
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(top + 1, view->m_nTopKey);

    CTrkEvtSelection* selection = GetAppSelection();
    // With the capture released, Delete now acts on the selection. Event 1 is the note on key 62,
    // so key 60 must be the one that remains.
    selection->AddTrackToScope(0);
    selection->SelectEvent(m_stream, 1);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(1, m_stream->GetLength());
    EXPECT_EQ(60, m_stream->GetAt(0).GetKey());
}

TEST_F(NoteViewTest, ZoomButtonsKeepTheLeftEdgeAndTheMiddleKey)
{
    Song()->SetNow(960);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    const int rows = view->NotePaneHeight() / view->RowHeight();
    // The zoom changes the row height and with it the number of rows, so the middle has to be
    // worked out again afterwards. If 30 rows fit below top key 72 the middle is 57; if 40 fit
    // after the zoom, the top must be 77.
    const int middle = view->m_nTopKey - rows / 2;
    view->OnCommand(NvZoomOutKeys, nullptr, BN_CLICKED);
    EXPECT_EQ(3, view->m_nZoomKeys);
    EXPECT_EQ(middle, view->m_nTopKey - (view->NotePaneHeight() / view->RowHeight()) / 2);
    view->OnCommand(NvZoomInTime, nullptr, BN_CLICKED);
    EXPECT_EQ(60, view->m_nZoomTime);
    EXPECT_EQ(960, view->m_tickLeft);
    // Four clicks take 60 to 100 and the other two must do nothing. The step back to 90 then shows
    // that no surplus was stored.
    for (int i = 0; i < 6; ++i)
        view->OnCommand(NvZoomInTime, nullptr, BN_CLICKED);
    EXPECT_EQ(100, view->m_nZoomTime);
    view->OnCommand(NvZoomOutTime, nullptr, BN_CLICKED);
    EXPECT_EQ(90, view->m_nZoomTime);
}

TEST_F(NoteViewTest, ARulerClickSetsNowOnTheGrid)
{
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    view->m_tickLeft = 0;
    view->m_nZoomTime = 100;
    const int y = 16 * 3;
    Mouse(view->m_hwndRuler, WM_LBUTTONDOWN, 33, y, MK_LBUTTON); // tick 132
    Mouse(view->m_hwndRuler, WM_LBUTTONUP, 33, y);
    EXPECT_EQ(120, Song()->GetNow());
    view->m_snap.on = false;
    Mouse(view->m_hwndRuler, WM_LBUTTONDOWN, 33, y, MK_LBUTTON);
    Mouse(view->m_hwndRuler, WM_LBUTTONUP, 33, y);
    EXPECT_EQ(132, Song()->GetNow());
}

TEST_F(NoteViewTest, ARulerDragSelectsWithThruOneTickBeforeAndShiftExtends)
{
    AddNote(240, 60, 120);
    AddNote(960, 62, 120);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    view->m_tickLeft = 0;
    view->m_nZoomTime = 100;
    const int y = 16 * 3;
    Mouse(view->m_hwndRuler, WM_LBUTTONDOWN, 33, y, MK_LBUTTON); // tick 132: 120 on the grid
    Mouse(view->m_hwndRuler, WM_MOUSEMOVE, 100, y, MK_LBUTTON);
    Mouse(view->m_hwndRuler, WM_MOUSEMOVE, 150, y, MK_LBUTTON);  // tick 600
    Mouse(view->m_hwndRuler, WM_LBUTTONUP, 150, y);
    CTrkEvtSelection* selection = GetAppSelection();
    EXPECT_EQ(120, selection->GetFrom());
    // Thru is the last tick inside the selection, so a drag that ends at 600 stores 599. An event
    // at 600 itself would stay outside.
    EXPECT_EQ(599, selection->GetThru());
    long a = 0, b = 0;
    EXPECT_TRUE(selection->IsEventSelected(m_stream, 0, 0, &a, &b));
    EXPECT_FALSE(selection->IsEventSelected(m_stream, 1, 0, &a, &b));
    EXPECT_EQ(0, Song()->GetNow()) << "a drag sets no Now";
    // Shift extends to the snapped click, Thru again one tick before.
    Mouse(view->m_hwndRuler, WM_LBUTTONDOWN, 300, y, MK_LBUTTON | MK_SHIFT); // tick 1200
    Mouse(view->m_hwndRuler, WM_LBUTTONUP, 300, y, MK_SHIFT);
    EXPECT_EQ(120, selection->GetFrom());
    EXPECT_EQ(1199, selection->GetThru());
    // Escape mid-drag leaves the selection as it was.
    Mouse(view->m_hwndRuler, WM_LBUTTONDOWN, 400, y, MK_LBUTTON);
    Mouse(view->m_hwndRuler, WM_MOUSEMOVE, 500, y, MK_LBUTTON);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    // The button is still released after Escape. This late mouse-up finds no drag to finish and
    // must leave both ends of the selection alone.
    Mouse(view->m_hwndRuler, WM_LBUTTONUP, 500, y);
    EXPECT_EQ(120, selection->GetFrom());
    EXPECT_EQ(1199, selection->GetThru());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(NoteViewTest, HintsCloseOnTheOwnTrackAndRescaleOnANewTimeBase)
{
    // A second track, so that removing index 1 concerns a track other than the view's own, index
    // 0.
    CTrack::Create(Song(), 1);
    Song()->SetNow(1000);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    // Kept apart from the view, because the last check needs the handle after the window has been
    // closed.
    const HWND window = view->GetHwnd();
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TIMEBASE, MAKELPARAM(480, 960));
    // The low word of the parameter is the old time base and the high word the new one: 1000 * 960
    // / 480 = 2000, and the grid goes from 120 to 240.
    EXPECT_EQ(2000, view->m_tickLeft);
    EXPECT_EQ(960, view->m_nPPQ);
    EXPECT_EQ(240, view->m_snap.grid);
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TIMEBASE, MAKELPARAM(0, 480));
    // An old time base of 0 cannot be used to rescale, so the hint is ignored.
    EXPECT_EQ(2000, view->m_tickLeft);
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TRACK_REMOVED, 1);
    ASSERT_TRUE(::IsWindow(window));
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TRACK_REMOVED, 0);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(NoteViewTest, PicturesOfADenseSongAtThreeZoomsAndInDrumMode)
{
    // Eight notes for each beat: a chord of four keys and four sixteenths. The sixteenths last 100
    // to 130 ticks at steps of 120, so the last of them runs into the next beat.
    for (int beat = 0; beat < 32; ++beat)
    {
        const long t = beat * 480L;
        for (int k : {48, 55, 60, 64})
            AddNote(t, k + beat % 5, 420, 40 + beat * 2);
        for (int s = 0; s < 4; ++s)
            AddNote(t + s * 120, 67 + (beat + s) % 9, 100 + s * 10, 90);
    }
    Markers()->Add(CMarker(3840, 0, "Verse"));
    CNoteView* view = Open(800, 600);
    ASSERT_NE(nullptr, view);
    CTrkEvtSelection* selection = GetAppSelection();
    selection->AddTrackToScope(0);
    // With eight notes to a beat, events 8 to 15 are those of the second beat.
    for (int i = 8; i < 16; ++i)
        selection->SelectEvent(m_stream, i);
    view->m_tickLeft = 0;
    view->m_tickNow = 1200;
    view->m_nTopKey = 80;
    ::ShowWindow(m_frame, SW_SHOWNORMAL);
    ::MoveWindow(m_frame, 0, 0, 840, 680, TRUE);
    struct Shot
    {
        int zoomTime, zoomKeys, drum;
        const wchar_t* name;
    };
    const Shot shots[] = {
        {100, 2, 0, L"pianoroll-zoom100"},
        {50, 3, 0, L"pianoroll-zoom50"},
        {10, 8, 0, L"pianoroll-zoom10"},
        {50, 2, 1, L"pianoroll-drums"},
    };
    for (const Shot& s : shots)
    {
        // The fields are written past the view's commands, so nothing repaints by itself and the
        // window is redrawn explicitly before the picture is taken.
        view->m_nZoomTime = s.zoomTime;
        view->m_nZoomKeys = s.zoomKeys;
        view->m_bDrumMode = s.drum;
        ::RedrawWindow(view->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        ::UpdateWindow(m_frame);
        const std::wstring shot = vlwtest::SaveWindowShot(view->GetHwnd(), s.name);
        // An empty path means that no picture could be saved. The skip leaves the test at once,
        // with the remaining shots untaken.
        if (shot.empty())
            GTEST_SKIP() << "no picture here (no display)";
    }
}

} // namespace
