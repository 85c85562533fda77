// The track view's frame: one view for the program's run that closing
// only minimises, the song drawn in the track list (screenshots), the
// splitter's limits and double click, time zoom about Now, and the keys
// and header drags of the track list.
#include "src32/wnx/views/tests/trackview/TrackViewFixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tracks/CloneTrack.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/tests/trackview/TrackViewSong.h"
#include "src32/wnx/views/track/TrackInputRouting.h"
#include "src32/wnx/views/track/TrackCellText.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Drives a live track view with the window messages a user's mouse and keys would cause, then
// reads the result from the view's own members. Each test opens its view through the fixture, and
// those that need a song or tracks create them before that. Sent messages are handled before the
// call returns, while painting waits in the queue, so Pump runs before a check or screenshot that
// depends on it. ShowRows fixes the number of visible rows for tests whose expected numbers are
// built on it.
class TrackViewTest : public TrackViewFixture
{
protected:
    // Sizes the view so that the track list shows exactly rows rows.
    void ShowRows(CTrackView* view, int rows)
    {
        // The extra half row is slack: losing a few pixels does not cost the last row, and another
        // whole row still has no room. This is a client height, so the frame's borders and caption
        // are added to it before the window is sized.
        const int height = view->m_yRows + rows * view->RowHeight() + view->RowHeight() / 2;
        RECT outer = {0, 0, 900, height};
        ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongA(view->GetHwnd(), GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongA(view->GetHwnd(), GWL_EXSTYLE)));
        ::SetWindowPos(view->GetHwnd(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    }
};

TEST_F(TrackViewTest, OneViewThatClosingMinimisesAndCloseAllKeeps)
{
    // Until the factory's Init has run there is no view: the current track reads as 0 and
    // CreateOrActivate returns null instead of making one. Afterwards the same call hands back the
    // one existing view.
    EXPECT_EQ(0, GetCurrentTrackNumber());
    EXPECT_EQ(nullptr, GetTrackViewFactory().CreateOrActivate());
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view, GetTrackViewFactory().CreateOrActivate());
    EXPECT_EQ(view->GetHwnd(), TrackViewWindow);
    EXPECT_EQ(static_cast<CAppView*>(view), GetAppView(view->GetHwnd()));

    // A second frame of the class is refused.
    HWND second = ::CreateMDIWindowA(kTrackViewClass, "second", WS_CHILD | WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                     MdiClientWindow, g_hInstance, 0);
    // The refused window must also leave TheTrackView pointing at the first view.
    EXPECT_EQ(nullptr, second);
    EXPECT_EQ(view, TheTrackView);

    ::SendMessageA(view->GetHwnd(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(::IsIconic(view->GetHwnd()));
    // Closing all closable views must pass this one over even when it is already minimised.
    CloseClosableViews();
    Pump();
    EXPECT_EQ(view, TheTrackView);
    EXPECT_TRUE(::IsWindow(view->GetHwnd()));

    // The rest of the program asks for the current track by a free function, which has to follow
    // the view.
    view->SetCurrentTrack(7);
    EXPECT_EQ(7, GetCurrentTrackNumber());
}

TEST_F(TrackViewTest, SixteenTracksWithAnAudioTrackShowTheirCells)
{
    FillSixteenTrackSong(CurrentSeq);
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    ::MoveWindow(FrameWindow, 0, 0, 1000, 720, TRUE);
    ::SendMessageA(MdiClientWindow, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
    UpdateAllViews(nullptr, HINT_SONG_NEW, 0);
    Pump();

    CTrack* piano = nullptr;
    CTrack* audio = nullptr;
    // The pointers are used only after both lookups have succeeded; a failed one ends the test
    // here.
    ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(0, &piano));
    ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(kAudioTrackNumber, &audio));
    // Unset values show dashes; the audio track has no time offset.
    EXPECT_EQ("--", TrackCellText(piano, COL_CHANNEL));
    EXPECT_EQ("---", TrackCellText(piano, COL_VOLUME));
    EXPECT_EQ("---", TrackCellText(piano, COL_BANK));
    EXPECT_EQ("n/a", TrackCellText(audio, COL_TIME));
    // Only the first character is compared, so the rest of the time format is left open.
    EXPECT_EQ("0", TrackCellText(piano, COL_TIME).substr(0, 1));
    EXPECT_EQ("Piano", TrackCellText(piano, COL_NAME));
    EXPECT_EQ("4", TrackCellText(piano, COL_SIZE));

    // The default columns fill the pane: the whole table shows.
    EXPECT_EQ(97, view->m_nSplitCols);
    EXPECT_EQ(0, view->m_nFirstCol);
    // An empty result means that no picture was saved. The picture's content is not compared here.
    EXPECT_FALSE(vlwtest::SaveWindowShot(FrameWindow, L"trackview-sixteen-tracks").empty());

    // Selected tracks show their numbers inverted.
    GetAppSelection()->SelectTrack(2, 1);
    // The selection object is changed directly, so the views are told by the notification below.
    // Track 20 then puts the current cell on a row without a track.
    GetAppSelection()->SelectTrack(3, 1);
    NotifySelectionChanged(nullptr);
    view->SetCurrentTrack(20);
    ::InvalidateRect(view->m_hwndTrackList, nullptr, TRUE);
    Pump();
    EXPECT_FALSE(vlwtest::SaveWindowShot(FrameWindow, L"trackview-selected-and-empty-current").empty());
}

TEST_F(TrackViewTest, SplitterStopsAtTheTableAndDoubleClickToggles)
{
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    const int table = TrackTableWidth(view->m_aColumns);
    HWND splitter = view->m_hwndSplitter;
    // Presses at x 0, so dx is the distance moved in pixels. It travels in 16 bits and has to stay
    // within -32768 to 32767: -30000 is packed as 35536 and is negative again when read as a
    // signed value. Each drag starts from the split the last one left.
    auto drag = [&](int dx) {
        ::SendMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 10));
        ::SendMessageA(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(dx), 10));
        ::SendMessageA(splitter, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(dx), 10));
        Pump();
    };
    drag(-20 * TrackUnitX());
    EXPECT_EQ(table - 20, view->m_nSplitCols);
    drag(5000);
    EXPECT_EQ(table, view->m_nSplitCols);
    drag(-30000);
    EXPECT_EQ(0, view->m_nSplitCols);
    drag(40 * TrackUnitX());
    // The split was at 0 after the drag before, so 40 units to the right give exactly 40.
    EXPECT_EQ(40, view->m_nSplitCols);
    // A narrowed list scrolls its columns up to the last useful one.
    SCROLLINFO info = {};
    // GetScrollInfo fails unless the structure's size is filled in first.
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    ::GetScrollInfo(view->m_hwndTrackList, SB_HORZ, &info);
    // With the default table this is column 9: it starts at 61 and 96 - 61 = 35 is below 40, while
    // column 8 at 56 leaves exactly 40.
    EXPECT_EQ(LastUsefulFirstColumn(view->m_aColumns, 40), info.nMax);

    ::SendMessageA(splitter, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_EQ(table, view->m_nSplitCols);
    ::SendMessageA(splitter, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    // The first double click opened the whole table, and the second returns to the split held
    // before it.
    EXPECT_EQ(40, view->m_nSplitCols);
}

TEST_F(TrackViewTest, TimeZoomKeepsNowAtItsPixel)
{
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    // Now will lie six quarters and 37 ticks right of the left edge, about 60 pixels plus 370 /
    // ppq at zoom 10. The pane must be wide enough to show that point, or the zoom would not hold
    // it still.
    ASSERT_GT(view->m_cxClips, 100);
    const int ppq = view->m_nPPQ;
    view->m_tLeft = 4 * ppq;
    view->m_tNow = 10 * ppq + 37;
    const long pixel = (view->m_tNow - view->m_tLeft) * view->m_nZoomTime / ppq;
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(kChildZoomInTime, BN_CLICKED), 0);
    EXPECT_EQ(11, view->m_nZoomTime);
    const long after = (view->m_tNow - view->m_tLeft) * view->m_nZoomTime / ppq;
    // Both the pixel and the new left edge are whole numbers, so one pixel of rounding is allowed.
    // With an unmoved left edge the six quarters alone would go from 60 to 66 pixels.
    EXPECT_LE(std::abs(after - pixel), 1);

    // Now outside the pane: only the zoom changes.
    view->m_tNow = view->m_tLeft + 100000L * ppq;
    const long left = view->m_tLeft;
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(kChildZoomOutTime, BN_CLICKED), 0);
    EXPECT_EQ(10, view->m_nZoomTime);
    EXPECT_EQ(left, view->m_tLeft);

    // Shift goes to the end at once; past the end nothing changes.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks the key as held. The table belongs to this thread, which also runs the
    // button handlers, and Shift has to be released again below before the plain click is tried.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(kChildZoomInTime, BN_CLICKED), 0);
    EXPECT_EQ(20, view->m_nZoomTime);
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(kChildZoomOutRows, BN_CLICKED), 0);
    EXPECT_EQ(1, view->m_nZoomRows);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(kChildZoomInTime, BN_CLICKED), 0);
    EXPECT_EQ(20, view->m_nZoomTime);
}

TEST_F(TrackViewTest, KeysMoveTheCurrentCell)
{
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    ShowRows(view, 10);
    // The scrolling cases rest on exactly 10 rows: 246 is the last full page's top, and track 9 is
    // the bottom row when the top is 0.
    ASSERT_EQ(10, view->VisibleRows());
    struct Case
    {
        const char* what;
        int top, track, column;
        WPARAM key;
        bool shift;
        int newTop, newTrack, newColumn;
    } cases[] = {
        {"Page Down near the end", 245, 250, 2, VK_NEXT, false, 246, 255, 2},
        {"Page Up", 20, 25, 2, VK_PRIOR, false, 10, 15, 2},
        {"Home", 20, 25, 4, VK_HOME, false, 0, 0, 4},
        {"End", 0, 3, 4, VK_END, false, 246, 255, 4},
        {"Tab", 0, 3, 2, VK_TAB, false, 0, 3, 3},
        {"Shift+Tab", 0, 3, 2, VK_TAB, true, 0, 3, 1},
        {"Left at the first column", 0, 3, 0, VK_LEFT, false, 0, 3, 0},
        {"Right at the last column", 0, 3, 13, VK_RIGHT, false, 0, 3, 13},
        {"Up at track 1", 0, 0, 2, VK_UP, false, 0, 0, 2},
        {"Down at track 256", 246, 255, 2, VK_DOWN, false, 246, 255, 2},
        {"Down in the last row scrolls", 0, 9, 2, VK_DOWN, false, 1, 10, 2},
        {"Up in the top row scrolls", 5, 5, 2, VK_UP, false, 4, 4, 2},
        {"Down", 0, 3, 2, VK_DOWN, false, 0, 4, 2},
    };
    for (const Case& c : cases)
    {
        // The state is set directly, so every case starts from its own numbers and not from where
        // the last key left the cell.
        view->m_nTopTrack = c.top;
        view->m_nCurTrack = c.track;
        view->m_nCurCol = c.column;
        ::InvalidateRect(view->m_hwndTrackList, nullptr, TRUE);
        Pump();
        Key(view, c.key, c.shift);
        EXPECT_EQ(c.newTop, view->m_nTopTrack) << c.what;
        EXPECT_EQ(c.newTrack, view->m_nCurTrack) << c.what;
        EXPECT_EQ(c.newColumn, view->m_nCurCol) << c.what;
    }
    EXPECT_EQ(view->m_nCurTrack, GetCurrentTrackNumber());
}

TEST_F(TrackViewTest, HeaderResizeKeepsTwoUnitsAndTheLayoutSurvivesARestart)
{
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    const int U = TrackUnitX();
    HWND list = view->m_hwndTrackList;
    // Name's right end, dragged far left: width 2.
    const int nameEnd = (view->m_aColumns[1].m_nX + view->m_aColumns[1].m_nWidth + 1) * U;
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(nameEnd, 5));
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 5));
    ::SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(1, 5));
    Pump();
    // The pointer ends left of the column's own start, so the width stops at 2. With the gap unit
    // the next column then starts 3 units after this one.
    EXPECT_EQ(2, view->m_aColumns[1].m_nWidth);
    EXPECT_EQ(view->m_aColumns[1].m_nX + 3, view->m_aColumns[2].m_nX);

    // Vol (11) dragged by its header onto Source's place (3).
    const int volLeft = view->m_aColumns[11].m_nX * U;
    // Both places are read after the resize, which took 10 units from Name and moved the later
    // columns left: Source from 20 to 10, Vol from 80 to 70.
    const int sourceLeft = view->m_aColumns[3].m_nX * U;
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(volLeft + U, 5));
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(sourceLeft + U + 2, 5));
    ::SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(sourceLeft + U + 2, 5));
    Pump();
    EXPECT_EQ(COL_VOLUME, view->m_aColumns[3].m_nKind);
    EXPECT_EQ(COL_SOURCE, view->m_aColumns[4].m_nKind);
    // A copy is needed because restarting destroys the view that holds the columns.
    TrackColumn expected[kTrackColumnCount];
    std::memcpy(expected, view->m_aColumns, sizeof expected);

    view = RestartView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, std::memcmp(expected, view->m_aColumns, sizeof expected));
    // What was written, read back through the registry.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER,
                              "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\6.0\\Track View", 0,
                              KEY_READ, &key));
    TrackColumn stored[kTrackColumnCount] = {};
    DWORD size = sizeof stored, type = 0;
    EXPECT_EQ(ERROR_SUCCESS,
              ::RegQueryValueExA(key, "ParamsLayout", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size));
    ::RegCloseKey(key);
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    // Fourteen columns of three 4-byte integers, 14 * 12 = 168. There is no padding between them,
    // so the byte comparison below compares just the fields.
    EXPECT_EQ(168u, size);
    EXPECT_EQ(0, std::memcmp(expected, stored, sizeof stored));
}

} // namespace

namespace {

// A track that leaves the song through Undo (here the Undo of Track > Clone,
// which destroys the clone and then tells the views) loses the audio input
// routed to it when the track view redraws its row.
TEST_F(TrackViewTest, ARemovedTracksRowLetsGoOfItsAudioInput)
{
    CTrack* source = CTrack::Create(CurrentSeq, 0);
    CTrack::Create(CurrentSeq, 2);
    CStream* clip = CStream::Create(source, 1, CStream::RecordInTrack);
    CEvent note(CEvent::Note);
    note.SetKey(60);
    note.SetDur(120);
    clip->Append(note);
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    SetTrackViewCurrentTrack(0);
    // The map is static and outlives the view, so it is emptied before the test and again at its
    // end to keep routes from reaching other tests.
    CAudioRecordMapper::m_map.RemoveAll();
    ASSERT_TRUE(CloneTrack(true, true, 5));
    ASSERT_NE(nullptr, LookupTrack(CurrentSeq, 5));
    // The track comes first and the input second: input 0 goes to the clone, input 1 to a track
    // that stays.
    RouteInputToTrack(5, 0);
    RouteInputToTrack(2, 1);
    ASSERT_EQ(5, CAudioRecordMapper::GetDestinationTrackForInput(0));

    ASSERT_TRUE(UndoOneStep());
    // The route is dropped while the row is redrawn, so the waiting paint has to run before the
    // map is checked.
    Pump();
    EXPECT_EQ(nullptr, LookupTrack(CurrentSeq, 5));
    // -1 means that the input has no destination track.
    EXPECT_EQ(-1, CAudioRecordMapper::GetDestinationTrackForInput(0));
    // Only the removed track's input goes.
    EXPECT_EQ(2, CAudioRecordMapper::GetDestinationTrackForInput(1));
    CAudioRecordMapper::m_map.RemoveAll();
}

} // namespace
