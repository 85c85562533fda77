// The staff view's mouse tools on a view in the test frame, switched and
// set up from its tool bar as well as directly: the select
// tool's drag moves notes by staff steps and Ctrl copies, one undo step
// each; the draw tool inserts notes with the view's note entry settings (a
// triplet as three notes), a pedal press with its release two quarters
// later, and moves a note; the eraser removes what it touches. The song is
// saved and read back by midicsv.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/InPlaceEditor.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffNoteEntry.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"
#include "src32/wnx/views/tests/listviews/ListViewsFixture.h"
#include "src32/wnx/views/tests/staff/StaffPanePoints.h"
#include "src32/wnx/views/tests/staff/StaffViewSource.h"

namespace
{

// Keys for the lyric and expression boxes, one group per box: each new box
// gets the next group (a box that was fed carries a mark). '\x01' stands
// for the Left arrow key, '\x02' for the Right arrow key.
std::vector<std::string> s_boxInput;
size_t s_boxFed = 0;

void CALLBACK FeedLyricBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    HWND edit = GetInPlaceEdit();
    if (!edit || s_boxFed >= s_boxInput.size() || ::GetPropA(edit, "StaffToolFed"))
        return;
    ::SetPropA(edit, "StaffToolFed", reinterpret_cast<HANDLE>(1));
    for (char c : s_boxInput[s_boxFed])
        if (c == '\x01' || c == '\x02')
            ::PostMessageA(edit, WM_KEYDOWN, c == '\x01' ? VK_LEFT : VK_RIGHT, 1);
        else
            ::PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    ++s_boxFed;
}

class StaffToolEdit : public ListViewsFixture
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

        track = CTrack::Create(Song(), 1);
        stream = CStream::Create(track, 16, CStream::RecordInTrack);
        for (int i = 0; i < 4; ++i) // C, E, G, C: a quarter each in measure 1
        {
            CEvent note(CEvent::Note);
            note.SetTime(480L * i);
            note.SetKey(i == 0 ? 60 : i == 1 ? 64 : i == 2 ? 67 : 72);
            note.SetVel(100);
            note.SetDur(480);
            stream->Append(note);
        }
        collecting.tracks = {track};
        view = dynamic_cast<CStaffView*>(GetStaffViewFactory().CreateOrActivate());
        ASSERT_NE(nullptr, view);
        // Painting places the lanes the hit test reads: the frame is shown,
        // so that the pane paints.
        ::ShowWindow(m_frame, SW_SHOWNORMAL);
        ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
        ::MoveWindow(view->GetHwnd(), 0, 0, 800, 500, TRUE);
        Refresh();
        ASSERT_GT(view->Layout().page.lastSlot, 1);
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

    // The page laid out and painted as the song now is.
    void Refresh()
    {
        view->Relayout();
        ::UpdateWindow(view->Pane());
    }
    const StaffLayoutView& Page() const { return view->Layout(); }
    // Pane point of the head of the note at index of the stream.
    POINT Head(int index) { return StaffPaneHead(Page(), stream, index); }
    int YOfKey(int key) const { return StaffPaneKeyY(Page(), key); }
    int XAt(int slot, int ticks) const { return StaffPaneSlotX(Page(), slot, ticks); }
    void Mouse(UINT message, int x, int y, UINT keys = 0)
    {
        ::SendMessageA(view->Pane(), message, keys, MAKELPARAM(x, y));
    }
    void Click(int x, int y, UINT keys = 0)
    {
        Mouse(WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x, y, keys);
    }
    void Drag(POINT from, POINT to, UINT keys = 0)
    {
        Mouse(WM_LBUTTONDOWN, from.x, from.y, keys | MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, from.x + 4, from.y, keys | MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, to.x, to.y, keys | MK_LBUTTON);
        Mouse(WM_LBUTTONUP, to.x, to.y, keys);
    }
    // "tick:key:vel:dur" of the notes of the track, in order.
    std::string Notes() const
    {
        std::string text;
        CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
            {
                const CEvent e = streams->GetAt(s)->GetAt(i);
                if (e.GetType() == CEvent::Note)
                    text += (text.empty() ? "" : " ") + std::to_string(e.GetTime()) + ":" +
                            std::to_string(e.GetKey()) + ":" + std::to_string(e.GetVel()) + ":" +
                            std::to_string(e.GetDur());
            }
        return text;
    }
    int UndoSteps() const { return GetUndoPosition() - m_undo; }
    // A press of a tool-bar button as the button sends it to the view.
    void Press(int id)
    {
        HWND window = view->GetHwnd();
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
    }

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

TEST_F(StaffToolEdit, TheDrawToolIsTheDefaultAndTheSwitchReplacesIt)
{
    ASSERT_NE(nullptr, view->Tool());
    EXPECT_TRUE(view->Tool()->IsDrawTool());
    EXPECT_EQ(StaffToolDrawId, view->CheckedTool());
    const struct
    {
        StaffToolKind kind;
        bool select, draw, scrub;
    } cases[] = {
        {StaffToolSelect, true, false, false},
        {StaffToolErase, false, false, false},
        {StaffToolScrub, false, false, true},
        {StaffToolDraw, false, true, false},
    };
    for (const auto& c : cases)
    {
        view->SetTool(c.kind);
        EXPECT_EQ(c.kind, view->CheckedTool());
        EXPECT_EQ(c.select, view->Tool()->IsSelectTool()) << c.kind;
        EXPECT_EQ(c.draw, view->Tool()->IsDrawTool()) << c.kind;
        EXPECT_EQ(c.scrub, view->Tool()->IsScrubTool()) << c.kind;
    }
}

TEST_F(StaffToolEdit, TheToolBarsToolButtonsSwitchTheToolsOfThePane)
{
    const struct
    {
        int button;
        bool select, draw, scrub;
    } cases[] = {
        {StaffToolSelectId, true, false, false},
        {StaffToolScrubId, false, false, true},
        {StaffToolDrawId, false, true, false},
        {StaffToolEraseId, false, false, false},
    };
    for (const auto& c : cases)
    {
        Press(c.button);
        EXPECT_EQ(c.button, view->CheckedTool());
        ASSERT_NE(nullptr, view->Tool()) << c.button;
        EXPECT_EQ(c.select, view->Tool()->IsSelectTool()) << c.button;
        EXPECT_EQ(c.draw, view->Tool()->IsDrawTool()) << c.button;
        EXPECT_EQ(c.scrub, view->Tool()->IsScrubTool()) << c.button;
    }
    // The Erase button was pressed last: a click on a note erases it.
    const POINT e = Head(1);
    Click(e.x, e.y);
    EXPECT_EQ("0:60:100:480 960:67:100:480 1440:72:100:480", Notes());
    EXPECT_EQ(1, UndoSteps());
}

TEST_F(StaffToolEdit, TheToolBarsNoteValueAndSnapReachTheDrawTool)
{
    // Each row presses its buttons, then draws a B in an empty measure a
    // little after a grid point: the note gets the length the tool bar
    // chose and its time the grid the tool bar shows.
    const struct
    {
        const char* name;
        std::vector<int> presses;
        int slot, ticks;
        const char* inserted;
    } cases[] = {
        {"quarter snaps to the beat", {SvQuarterButton}, 2, 150, "1920:71:100:480"},
        {"eighth snaps to eighths", {SvEighthButton}, 3, 190, "4080:71:100:240"},
        {"half keeps a quarter's snap", {SvHalfButton}, 4, 400, "6240:71:100:960"},
    };
    for (const auto& c : cases)
    {
        for (int id : c.presses)
            Press(id);
        EXPECT_EQ(view->NoteTicks(), view->Entry().noteTicks) << c.name;
        EXPECT_EQ(view->Snap().grid, view->Entry().snapGrid.grid) << c.name;
        Refresh();
        Click(XAt(c.slot, c.ticks), YOfKey(71));
        EXPECT_NE(std::string::npos, Notes().find(c.inserted)) << c.name << ": " << Notes();
    }
    EXPECT_EQ(3, UndoSteps());
    // The Snap box switched off on the tool bar lets the Draw tool place
    // the note off the grid.
    Press(SvQuarterButton);
    ::SendDlgItemMessageA(view->GetHwnd(), SvSnapBox, BM_SETCHECK, BST_UNCHECKED, 0);
    Press(SvSnapBox);
    ASSERT_FALSE(view->Entry().snapOn);
    Refresh();
    Click(XAt(2, 960 + 150), YOfKey(74));
    ASSERT_EQ(4, UndoSteps());
    const std::string notes = Notes();
    EXPECT_EQ(std::string::npos, notes.find("2880:74:")) << notes;
    EXPECT_NE(std::string::npos, notes.find(":74:100:480")) << notes;
}

TEST_F(StaffToolEdit, ARightClickOnANoteOpensItsDialogAndOkIsOneStep)
{
    // On the E of measure 1: its dialog; the velocity typed there is the
    // note's after OK, as one undo step.
    const POINT e = Head(1);
    {
        DialogScript script({{"Note Properties", [](HWND d) {
                                  ::SetDlgItemTextA(d, 514, "77");
                                  ::SendMessageA(d, WM_COMMAND, IDOK, 0);
                              }}});
        Mouse(WM_RBUTTONDOWN, e.x, e.y, MK_RBUTTON);
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_EQ(77, stream->GetAt(1).GetVel());
    EXPECT_EQ(64, stream->GetAt(1).GetKey());
    EXPECT_EQ(1, UndoSteps());

    // Cancel changes nothing; a click on no element opens no dialog.
    {
        DialogScript script({{"Note Properties", [](HWND d) { ::SendMessageA(d, WM_COMMAND, IDCANCEL, 0); }}});
        Mouse(WM_RBUTTONDOWN, e.x, e.y, MK_RBUTTON);
        EXPECT_EQ(1u, script.Done());
    }
    Mouse(WM_RBUTTONDOWN, XAt(3, 0), YOfKey(84) - 60, MK_RBUTTON);
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ(77, stream->GetAt(1).GetVel());
}

TEST_F(StaffToolEdit, ANoteTheDrawToolPicksUpShowsItsValueOnTheToolBar)
{
    Press(SvEighthButton);
    // The triplet box checks itself on a click before it tells the view.
    ::SendDlgItemMessageA(view->GetHwnd(), SvTripletBox, BM_SETCHECK, BST_CHECKED, 0);
    Press(SvTripletBox);
    ASSERT_EQ(48, view->NoteGrid());
    // Pressing a quarter note and letting it go in place changes nothing in
    // the song but takes its value for the next notes.
    const POINT g = Head(2);
    Mouse(WM_LBUTTONDOWN, g.x, g.y, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, g.x, g.y, 0);
    EXPECT_EQ(0, UndoSteps());
    HWND window = view->GetHwnd();
    EXPECT_EQ(SvQuarterButton, view->DrawKind());
    EXPECT_EQ(BST_CHECKED, ::SendDlgItemMessageA(window, SvQuarterButton, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, ::SendDlgItemMessageA(window, SvEighthButton, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, ::SendDlgItemMessageA(window, SvTripletBox, BM_GETCHECK, 0, 0));
    EXPECT_EQ(32, view->NoteGrid());
    EXPECT_EQ(32, view->Layout().noteGrid);
    EXPECT_EQ(480, view->NoteTicks());
    char ticks[32] = "";
    ::GetDlgItemTextA(window, SvNoteTicksField, ticks, sizeof ticks);
    EXPECT_STREQ("1:000", ticks);
}

TEST_F(StaffToolEdit, ASelectDragMovesByStaffStepsAndCtrlCopies)
{
    view->SetTool(StaffToolSelect);
    const POINT e = Head(1);
    // Two staff steps up in C major: E becomes G, one undo step, the drag
    // keeps the note selected.
    Drag(e, {e.x, YOfKey(67)});
    EXPECT_EQ("0:60:100:480 480:67:100:480 960:67:100:480 1440:72:100:480", Notes());
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ(nullptr, ::GetCapture());
    Refresh();
    // Ctrl at the release copies: the first C, a step down, stays and a B
    // comes in beside it (B is one step below C).
    const POINT c = Head(0);
    Drag(c, {c.x, YOfKey(59)}, MK_CONTROL);
    EXPECT_EQ(2, UndoSteps());
    EXPECT_NE(std::string::npos, Notes().find("0:59:100:480")) << Notes();
    EXPECT_NE(std::string::npos, Notes().find("0:60:100:480")) << Notes();
    const std::string csv = Midicsv("Note_on_c");
    EXPECT_NE(std::string::npos, csv.find(",0,Note_on_c,0,59,100")) << csv;
    EXPECT_NE(std::string::npos, csv.find(",480,Note_on_c,0,67,100")) << csv;
    // Escape during a drag changes nothing.
    Refresh();
    const std::string before = Notes();
    const POINT g = Head(0);
    Mouse(WM_LBUTTONDOWN, g.x, g.y, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, g.x, YOfKey(72), MK_LBUTTON);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(before, Notes());
    EXPECT_EQ(2, UndoSteps());
}

TEST_F(StaffToolEdit, AClickAndARubberBandSelect)
{
    view->SetTool(StaffToolSelect);
    CTrkEvtSelection* selection = GetAppSelection();
    const POINT e = Head(1);
    Click(e.x, e.y);
    EXPECT_TRUE(selection->IsEventSelected(stream, 1, 0, nullptr, nullptr));
    EXPECT_FALSE(selection->IsEventSelected(stream, 0, 0, nullptr, nullptr));
    // Ctrl on a selected note toggles it off.
    Click(e.x, e.y, MK_CONTROL);
    EXPECT_FALSE(selection->IsEventSelected(stream, 1, 0, nullptr, nullptr));
    // A band over the last two notes' heads.
    const POINT g = Head(2), c = Head(3);
    const int sp = Page().staffSpace();
    Mouse(WM_LBUTTONDOWN, g.x - Page().headWidth(), c.y - 2 * sp, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, c.x + Page().headWidth(), g.y + 2 * sp, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, c.x + Page().headWidth(), g.y + 2 * sp, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i >= 2, selection->IsEventSelected(stream, i, 0, nullptr, nullptr) != 0) << i;
    EXPECT_EQ(0, UndoSteps());
}

TEST_F(StaffToolEdit, TheDrawToolInsertsWithTheNoteEntrySettings)
{
    StaffEntrySettings& entry = view->Entry();
    entry.noteChannel = 3;
    entry.noteVelocity = 77;
    entry.noteTicks = 240;
    entry.drawKind = 18;
    // A plain eighth at beat 1 of measure 2.
    Click(XAt(2, 0), YOfKey(71));
    EXPECT_NE(std::string::npos, Notes().find("1920:71:77:240")) << Notes();
    EXPECT_EQ(1, UndoSteps());
    // Quarter triplets: a click on a half-note boundary inserts three.
    entry.drawKind = 17;
    entry.noteLength = 8;
    entry.noteGrid = 48;
    entry.noteTicks = 320;
    Refresh();
    Click(XAt(2, 960), YOfKey(74));
    EXPECT_NE(std::string::npos, Notes().find("2880:74:77:320 3200:74:77:320 3520:74:77:320")) << Notes();
    EXPECT_EQ(4, UndoSteps());
    // A pedal press with its release two quarters later.
    entry.noteGrid = 32;
    entry.drawKind = 14;
    Refresh();
    const StaffRecord& st = Page().page.staves[0];
    const int sp = Page().staffSpace();
    Click(XAt(3, 0), st.lowerMarkY + sp / 2 + sp - Page().originY);
    EXPECT_EQ(6, UndoSteps());
    const std::string csv = Midicsv("Note_on_c|Control_c");
    EXPECT_NE(std::string::npos, csv.find(",1920,Note_on_c,3,71,77")) << csv;
    EXPECT_NE(std::string::npos, csv.find(",2880,Note_on_c,3,74,77")) << csv;
    EXPECT_NE(std::string::npos, csv.find(",3200,Note_on_c,3,74,77")) << csv;
    EXPECT_NE(std::string::npos, csv.find(",3520,Note_on_c,3,74,77")) << csv;
    EXPECT_NE(std::string::npos, csv.find(",3840,Control_c,3,64,127")) << csv;
    EXPECT_NE(std::string::npos, csv.find(",4800,Control_c,3,64,0")) << csv;
}

TEST_F(StaffToolEdit, TheDrawToolMovesANoteAsOneStepAndATiedHeadIsRefused)
{
    const POINT g = Head(2);
    // Dragging the note back onto its own place changes nothing.
    Mouse(WM_LBUTTONDOWN, g.x, g.y, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, g.x, g.y, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, g.x, g.y, 0);
    EXPECT_EQ(0, UndoSteps());
    Refresh();
    Mouse(WM_LBUTTONDOWN, g.x, g.y, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, g.x, YOfKey(69), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, g.x, YOfKey(69), 0);
    EXPECT_EQ("0:60:100:480 480:64:100:480 960:69:100:480 1440:72:100:480", Notes());
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(nullptr, view->Entry().hiliteStream);
}

TEST_F(StaffToolEdit, TheEraserRemovesEachNoteItPassesOver)
{
    view->SetTool(StaffToolErase);
    const POINT e = Head(1);
    Mouse(WM_LBUTTONDOWN, e.x, e.y, MK_LBUTTON);
    EXPECT_EQ("0:60:100:480 960:67:100:480 1440:72:100:480", Notes());
    const POINT g = Head(1); // the page follows at once
    Mouse(WM_MOUSEMOVE, g.x, g.y, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, g.x, g.y, 0);
    EXPECT_EQ("0:60:100:480 1440:72:100:480", Notes());
    EXPECT_EQ(2, UndoSteps());
    // Without the button the eraser only points.
    const POINT c = Head(0);
    Mouse(WM_MOUSEMOVE, c.x, c.y, 0);
    EXPECT_EQ(2, UndoSteps());
}

TEST_F(StaffToolEdit, LyricsTypedWithTabSpaceAndHyphenGoUnderTheNotes)
{
    view->Entry().drawKind = 10;
    const int sp = Page().staffSpace();
    const int lyricY = Page().page.staves[0].lowerMarkY + sp - Page().originY;
    const POINT c = Head(0);
    s_boxInput = {"la\t", "fa-", "mi ", "do\t", "\x1b"};
    s_boxFed = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, FeedLyricBoxes);
    Click(c.x, lyricY);
    ::KillTimer(nullptr, timer);
    // Tab after the last note beeps and keeps the box there: Escape ends.
    EXPECT_EQ(s_boxInput.size(), s_boxFed);
    std::string lyrics;
    for (int i = 0; i < stream->GetLength(); ++i)
    {
        const CEvent e = stream->GetAt(i);
        if (e.GetType() == CEvent::Lyric)
            lyrics += (lyrics.empty() ? "" : " ") + std::to_string(e.GetTime()) + ":" + e.GetText();
    }
    EXPECT_EQ("0:la 480:fa- 960:mi 1440:do", lyrics);
    EXPECT_EQ(4, UndoSteps());
    const std::string csv = Midicsv("Lyric_t");
    // The file ends a word with a space; a syllable that goes on has none.
    EXPECT_NE(std::string::npos, csv.find(",0,Lyric_t,\"la \"")) << csv;
    EXPECT_NE(std::string::npos, csv.find(",480,Lyric_t,\"fa\"")) << csv;
}

TEST_F(StaffToolEdit, ExpressionsAreTypedInPlaceUnderTheStaff)
{
    // The FORTE button: the Draw tool enters expressions.
    Press(SvExpressionButton);
    ASSERT_EQ(SvExpressionButton, view->DrawKind());
    const int sp = Page().staffSpace();
    auto laneY = [&] { return Page().page.staves[0].lowerMarkY + 3 * sp - Page().originY; };
    auto expressions = [&] {
        std::string text;
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            if (e.GetType() == CEvent::Expression)
                text += (text.empty() ? "" : " ") + std::to_string(e.GetTime()) + ":" + e.GetText();
        }
        return text;
    };
    // A new one under measure 1 (Enter ends), another under measure 2:
    // Tab finds no later one and stays; Left walks the caret to the start
    // of "cresc." (six), once more goes to the one before, which is typed
    // over.
    s_boxInput = {"mf\r", "cresc.\t", std::string(7, '\x01'), "p\r"};
    s_boxFed = 0;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 10, FeedLyricBoxes);
    Click(XAt(1, 0), laneY());
    Refresh();
    Click(XAt(2, 0), laneY());
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(s_boxInput.size(), s_boxFed);
    EXPECT_EQ("0:p 1920:cresc.", expressions());
    EXPECT_EQ(3, UndoSteps());
    // A click on an existing expression types into it: emptied, it goes.
    Refresh();
    s_boxInput = {"\b\r"};
    s_boxFed = 0;
    timer = ::SetTimer(nullptr, 0, 10, FeedLyricBoxes);
    Click(XAt(2, 0), laneY());
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(1u, s_boxFed);
    EXPECT_EQ("0:p", expressions());
    EXPECT_EQ(4, UndoSteps());
}

TEST_F(StaffToolEdit, ATimebaseChangeKeepsTheSnapGridOnItsNoteValue)
{
    // A quarter-note grid at 480 ticks a quarter; the song goes to 960.
    Press(SvQuarterButton);
    ASSERT_EQ(480, view->Snap().grid);
    Song()->SetPPQ(960);
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_TIMEBASE, (960 << 16) | 480);
    EXPECT_EQ(960, view->Snap().grid);
    EXPECT_EQ(960, view->NoteTicks());
    char snap[32] = "";
    ::GetDlgItemTextA(view->GetHwnd(), SvSnapTicksField, snap, sizeof snap);
    EXPECT_STREQ("1:000", snap);
    // A click past beat 2 of measure 2 snaps to beat 2 (a quarter is 960
    // ticks now), not to the eighth the old grid's ticks would be.
    Refresh();
    Click(XAt(2, 960 + 300), YOfKey(71));
    const std::string notes = Notes();
    EXPECT_NE(std::string::npos, notes.find("4800:71:")) << notes;
}

} // namespace
