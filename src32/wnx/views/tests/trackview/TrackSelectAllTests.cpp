// Selecting every track of the song for the shell: the track view offers
// it while it lives, and opening a missing Normal template selects all
// tracks only while the staff view opens.
#include "src32/wnx/views/tests/trackview/TrackViewFixture.h"

#include <string>
#include <vector>

#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "src32/wnx/views/tests/trackview/TrackViewSong.h"
#include "src32/wnx/views/track/SongTrackNumbers.h"

namespace {

// What happened, in order, while a song opened.
std::vector<std::string> s_steps;

void RecordSelectAll(int select)
{
    s_steps.push_back(select ? "select all" : "select none");
}

// A staff view type that only notes that it was asked to open.
class CStaffStandInFactory : public CAppViewFactory
{
public:
    void GetClassGuid(GUID* guid) override { *guid = GUID{0x5a7e1c20, 0x3b44, 0x4d19, {1, 2, 3, 4, 5, 6, 7, 8}}; }
    CAppView* CreateOrActivate() override
    {
        s_steps.push_back("staff view");
        return nullptr;
    }
};

using TrackSelectAll = TrackViewFixture;

std::vector<int> SelectedTracks()
{
    std::vector<int> selected;
    for (int number : SongTrackNumbers())
        if (GetAppSelection()->CheckTrackSelected(number, 0))
            selected.push_back(number);
    return selected;
}

TEST_F(TrackSelectAll, TheViewSelectsEveryTrackForTheShellWhileItLives)
{
    FillSixteenTrackSong(CurrentSeq);
    EXPECT_EQ(nullptr, SelectAllSongTracks);
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, SelectAllSongTracks);
    ASSERT_NE(nullptr, GetAppSelection());
    view->m_setClipTracks.Include(3);

    SelectAllSongTracks(1);
    EXPECT_EQ(SongTrackNumbers(), SelectedTracks());
    EXPECT_FALSE(SongTrackNumbers().empty());
    EXPECT_EQ(0, view->m_setClipTracks.GetCount());

    SelectAllSongTracks(0);
    EXPECT_TRUE(SelectedTracks().empty());

    ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
    Pump();
    EXPECT_EQ(nullptr, SelectAllSongTracks);
}

TEST_F(TrackSelectAll, AMissingNormalTemplateSelectsAllTracksAroundOpeningTheStaffView)
{
    CStaffStandInFactory staff;
    RegisterViewFactory(CMD_VIEW_STAFF, &staff);
    SelectAllSongTracks = RecordSelectAll;
    s_steps.clear();

    EXPECT_FALSE(OpenSongFile("C:\\trackfix-no-such-folder\\Normal.tpl", true));

    SelectAllSongTracks = nullptr;
    UnregisterViewFactory(CMD_VIEW_STAFF);
    const std::vector<std::string> expected = {"select all", "staff view", "select none"};
    EXPECT_EQ(expected, s_steps);
    EXPECT_EQ(0u, ChangeCounter);

    // Any other missing template opens no view.
    RegisterViewFactory(CMD_VIEW_STAFF, &staff);
    s_steps.clear();
    EXPECT_FALSE(OpenSongFile("C:\\trackfix-no-such-folder\\Band.tpl", true));
    UnregisterViewFactory(CMD_VIEW_STAFF);
    EXPECT_TRUE(s_steps.empty());
}

} // namespace
