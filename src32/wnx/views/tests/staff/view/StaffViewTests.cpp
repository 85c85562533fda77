// The staff view window: opening on the tracks of the active view, the
// staves in track order, the child windows, the title, the saved record
// through the program's global-block files, and loading it from a layout
// or from the song.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/memory/GlobalBlockFile.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/tests/TrackSourceView.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"
#include "src32/wnx/views/tests/staff/StaffPicture.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"
#include "tests/support/shots/WindowShot.h"
#include "util/files/MemFile.h"

namespace {

TEST_F(StaffViewWindow, NothingCollectedOpensNoView)
{
    EXPECT_EQ(nullptr, GetStaffViewFactory().CreateOrActivate());
}

TEST_F(StaffViewWindow, OpensOnTheActiveViewsTracksInTrackOrder)
{
    collecting.tracks = {MakeTrack(7, {72, 74}), MakeTrack(2, {40, 80}), MakeTrack(5, {67})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view, GetAppView(view->GetHwnd()));
    EXPECT_EQ((std::vector<int>{2, 5, 7}), ShownTracks(view));
    const StaffPage& page = view->Layout().page;
    ASSERT_EQ(4, page.staffCount);
    EXPECT_EQ(ClefTreble, page.staves[0].clef);
    EXPECT_EQ(ClefBass, page.staves[1].clef);
    EXPECT_EQ(3, page.tracks[2].firstStaff);
    EXPECT_NE(std::string::npos, Title(view->GetHwnd()).find("multiple tracks"));

    for (int id : {SvPane, SvRuler, SvVScroll, SvHScroll, SvSizeGrip})
        EXPECT_NE(nullptr, ::GetDlgItem(view->GetHwnd(), id)) << id;
    char cls[16] = "";
    ::GetClassNameA(view->Pane(), cls, sizeof cls);
    EXPECT_STREQ("SV.2", cls);
    RECT pane = {};
    ::GetClientRect(view->Pane(), &pane);
    EXPECT_GT(pane.right, 0);
    EXPECT_GT(pane.bottom, 0);
    // The page was laid out for the pane.
    EXPECT_GT(page.measures[1].x, page.measures[0].x);

    CSet<CTrack*> first, all;
    view->CollectTracks(0, &first);
    view->CollectTracks(1, &all);
    EXPECT_EQ(1, first.GetCount());
    EXPECT_EQ(3, all.GetCount());

    ShowFrame();
    EXPECT_FALSE(vlwtest::SaveWindowShot(view->GetHwnd(), L"staff-view-three-tracks").empty());
}

TEST_F(StaffViewWindow, OneTrackIsNamedInTheTitle)
{
    MakeTrack(3, {60})->SetName("Flute");
    collecting.tracks = {Song()->GetTracks()->GetAt(0)};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_NE(std::string::npos, Title(view->GetHwnd()).find("Track 4")) << Title(view->GetHwnd());
}

TEST_F(StaffViewWindow, RecordRoundTripAndLoadingFromLayoutOrSong)
{
    collecting.tracks = {MakeTrack(1, {60}), MakeTrack(4, {62})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    const std::string saved = Save(view);
    ASSERT_EQ(68u + 8u, saved.size());
    int32_t words[7] = {};
    std::memcpy(words, saved.data() + 44, sizeof words);
    EXPECT_EQ(1, words[0]); // snap
    EXPECT_EQ(1, words[1]); // fill
    EXPECT_EQ(1, words[2]); // trim
    EXPECT_EQ(2, words[3]); // sixteenths
    EXPECT_EQ(2, words[4]); // n
    EXPECT_EQ(StaffToolDrawId, words[5]);
    EXPECT_EQ(1, words[6]);

    collecting.tracks = {MakeTrack(9, {65})};
    CStaffView* other = Open();
    ASSERT_NE(nullptr, other);
    // A wrong length, or a record cut short, changes nothing.
    EXPECT_EQ(0, Load(other, saved, 68 + 4, 0));
    EXPECT_EQ(0, Load(other, saved.substr(0, 40), 40, 0));
    EXPECT_EQ((std::vector<int>{9}), ShownTracks(other));
    // From a layout file the view keeps its tracks...
    EXPECT_EQ(1, Load(other, saved, static_cast<long>(saved.size()), 1));
    EXPECT_EQ((std::vector<int>{9}), ShownTracks(other));
    // ...from the song it shows the stored ones.
    EXPECT_EQ(1, Load(other, saved, static_cast<long>(saved.size()), 0));
    EXPECT_EQ((std::vector<int>{1, 4}), ShownTracks(other));
    EXPECT_EQ(2, other->Layout().page.staffCount);
}

TEST_F(StaffViewWindow, StoredTracksTheSongLacksAreNotCreated)
{
    collecting.tracks = {MakeTrack(1, {60})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    StaffViewRecord record = view->MakeRecord();
    record.tracks = {1, 6, 11};
    const std::vector<uint8_t> bytes = EncodeStaffViewRecord(record);
    const std::string text(bytes.begin(), bytes.end());
    const int before = Song()->GetTracks()->GetCount();
    EXPECT_EQ(1, Load(view, text, static_cast<long>(text.size()), 0));
    EXPECT_EQ((std::vector<int>{1}), ShownTracks(view));
    EXPECT_EQ(before, Song()->GetTracks()->GetCount());
    // A record naming only missing tracks is refused: the view would be empty.
    record.tracks = {6};
    const std::vector<uint8_t> none = EncodeStaffViewRecord(record);
    EXPECT_EQ(0, Load(view, std::string(none.begin(), none.end()), static_cast<long>(none.size()), 0));
    EXPECT_EQ(before, Song()->GetTracks()->GetCount());
}

TEST_F(StaffViewWindow, PageDownMovesTheFirstShownMeasure)
{
    collecting.tracks = {MakeTrack(0, {60, 62, 64, 65, 67, 69, 71, 72, 74})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, view->Layout().firstTime);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(4 * 480, view->Layout().firstTime);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_PRIOR, 0);
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(0, view->Layout().firstTime);
}

TEST_F(StaffViewWindow, HintsRenumberRetitleAndClose)
{
    MakeTrack(0, {60});
    collecting.tracks = {MakeTrack(3, {60}), MakeTrack(5, {64})};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    const HWND window = view->GetHwnd();
    // Two tracks inserted before track 4: track 5 becomes 7, track 3 stays.
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TRACKS_INSERTED, 0x00020004);
    EXPECT_TRUE(view->ShowsTrack(3));
    EXPECT_TRUE(view->ShowsTrack(7));
    EXPECT_FALSE(view->ShowsTrack(5));
    // A time base hint without the old time base changes nothing.
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TIMEBASE, 960 << 16);
    EXPECT_EQ(480, view->NoteTicks());
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TIMEBASE, (960 << 16) | 480);
    EXPECT_EQ(960, view->NoteTicks());
    // Removing a track the view does not show leaves it open...
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TRACK_REMOVED, 0);
    EXPECT_TRUE(::IsWindow(window));
    // ...removing a shown one closes it.
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TRACK_REMOVED, 3);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(StaffViewWindow, NowLeavingThePageMovesItOn)
{
    std::vector<int> keys(40, 60);
    collecting.tracks = {MakeTrack(0, keys)};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    const int lastSlot = view->Layout().page.lastSlot;
    ASSERT_GT(lastSlot, 0);
    // A Now on the page keeps it.
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_NOW, 480);
    EXPECT_EQ(0, view->Layout().firstTime);
    // A Now beyond it starts the page there.
    const long beyond = (lastSlot + 3) * 4 * 480L + 240;
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_NOW, beyond);
    EXPECT_EQ(beyond, view->Layout().firstTime);
    EXPECT_TRUE(view->Layout().lineStart);
}

TEST_F(StaffViewWindow, WhilePlayingTheNowLineFollowsAndTheLastMeasurePagesOn)
{
    std::vector<int> keys(40, 60);
    collecting.tracks = {MakeTrack(0, keys)};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    ::UpdateWindow(view->Pane());
    const int lastSlot = view->Layout().page.lastSlot;
    ASSERT_GE(lastSlot, 2);
    const int oldPlaying = g_bPlaying;
    g_bPlaying = 1;
    // On the page the line moves and the page stays.
    const long measure = 4 * 480L;
    struct Step
    {
        long now;
        bool pages;
    };
    const std::vector<Step> steps = {
        {240, false},
        {480 + 240, false},
        {(lastSlot - 2) * measure + 960, false},
        // The last laid-out measure is not played on this page.
        {(lastSlot - 1) * measure + 240, true},
    };
    for (const Step& step : steps)
    {
        const long firstBefore = view->Layout().firstTime;
        ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_NOW, step.now);
        EXPECT_EQ(step.now, view->NowTime());
        if (step.pages)
        {
            EXPECT_EQ(step.now, view->Layout().firstTime) << step.now;
            // A jump of more than a beat starts a system.
            EXPECT_TRUE(view->Layout().lineStart);
        }
        else
        {
            EXPECT_EQ(firstBefore, view->Layout().firstTime) << step.now;
            EXPECT_NE(static_cast<int>(0x80000000u), view->Layout().nowLineX) << step.now;
        }
    }
    // The repainted page shows the line at the Now again.
    ::UpdateWindow(view->Pane());
    EXPECT_NE(static_cast<int>(0x80000000u), view->Layout().nowLineX);
    // A Now less than a beat before the page, in the measure before it,
    // moves the page there without starting a system.
    const long start = view->Layout().firstTime;
    ASSERT_EQ(240, start % measure);
    ::SendMessageA(view->GetHwnd(), WM_UPDATEHINT, HINT_NOW, start - 300);
    EXPECT_EQ(start - 300, view->Layout().firstTime);
    EXPECT_FALSE(view->Layout().lineStart);
    ::UpdateWindow(view->Pane());
    EXPECT_FALSE(vlwtest::SaveWindowShot(FrameWindow, L"staff-view-now-line").empty());
    g_bPlaying = oldPlaying;
}

} // namespace
