// The view framework: opening views by id, a view type's last state kept
// in the registry and read by the next view opened, placements kept
// reachable inside the MDI client, and the start-up passes.
#include <algorithm>

#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/TestViews.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/SongViewHooks.h"
#include "src32/wnx/shell/views/ViewData.h"
#include "src32/wnx/shell/views/ViewRegistry.h"

namespace {

const std::string kViewData = "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\6.0\\View Data";
const int kTestViewId = 303;

class ViewFramework : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        m_frame = new TestFrame;
        RegisterViewFactory(kTestViewId, &m_factory);
    }
    void TearDown() override
    {
        UnregisterViewFactory(kTestViewId);
        delete m_frame;
        ShellSandbox::TearDown();
    }
    // The frame's views but the track view, which the real start-up opens
    // and which stays open for the program's life.
    std::vector<HWND> children() const
    {
        std::vector<HWND> views = m_frame->children();
        views.erase(std::remove(views.begin(), views.end(), TrackViewWindow), views.end());
        return views;
    }

    CTestViewFactory m_factory;
    TestFrame* m_frame = nullptr;
};

TEST_F(ViewFramework, TheStateOfTheOpenViewIsReadByTheNextViewOfItsTypeAndOnlyTypesOpen)
{
    // No view: the application selection answers.
    EXPECT_NE(nullptr, GetActiveSelection());
    EXPECT_EQ(GetAppSelection(), GetActiveSelection());
    ASSERT_EQ(1, OpenAppView(kTestViewId));
    CTestView* first = static_cast<CTestView*>(GetActiveAppView());
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(::IsWindowVisible(first->GetHwnd()));
    // Nothing saved yet: the first view starts from nothing.
    EXPECT_EQ(-1, first->m_loadedState);
    first->m_state = 4242;

    ASSERT_EQ(1, OpenAppView(kTestViewId));
    CTestView* second = static_cast<CTestView*>(GetActiveAppView());
    ASSERT_NE(first, second);
    EXPECT_EQ(4242, second->m_loadedState);
    EXPECT_EQ(2u, children().size());

    // Under the GUID's text, lower case and without braces.
    EXPECT_EQ("1f2e3d4c-5b6a-7988-97a6-b5c4d3e2f100", ViewDataValueName(m_factory.m_guid));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, kViewData.c_str(), 0, KEY_READ, &key));
    long stored = 0;
    DWORD size = sizeof stored, type = 0;
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(key, "1f2e3d4c-5b6a-7988-97a6-b5c4d3e2f100", nullptr, &type,
                                                reinterpret_cast<BYTE*>(&stored), &size));
    ::RegCloseKey(key);
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    EXPECT_EQ(4242, stored);

    // Ids without a type open nothing; a type that fails opens nothing
    // either, but the id was a view's.
    ::SendMessageA(m_frame->client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(first->GetHwnd()), 0);
    ::SendMessageA(m_frame->client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(second->GetHwnd()), 0);
    ActiveViewWindow = nullptr;
    EXPECT_EQ(0, OpenAppView(999));
    EXPECT_EQ(nullptr, GetAppView(m_frame->frame));
    m_factory.m_fails = 1;
    EXPECT_EQ(1, OpenAppView(kTestViewId));
    EXPECT_TRUE(children().empty());
    EXPECT_EQ(nullptr, GetActiveAppView());
}

TEST_F(ViewFramework, RestoredPlacementsStayReachableInsideTheClient)
{
    CTestView* first = m_frame->open(&m_factory);
    CTestView* second = m_frame->open(&m_factory);
    ASSERT_TRUE(first && second);
    RECT client = {};
    ::GetClientRect(m_frame->client, &client);
    const int fx = ::GetSystemMetrics(SM_CXFRAME), fy = ::GetSystemMetrics(SM_CYFRAME);
    const int h = ::GetSystemMetrics(SM_CYCAPTION);

    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = {40, 30, 340, 230};
    first->RestorePlacement(&placement);
    // The same place as another view of the type: one caption and frame
    // further down and right.
    second->RestorePlacement(&placement);
    WINDOWPLACEMENT got = {};
    got.length = sizeof got;
    ::GetWindowPlacement(second->GetHwnd(), &got);
    EXPECT_EQ(40 + h + fx, got.rcNormalPosition.left);
    EXPECT_EQ(30 + h + fy, got.rcNormalPosition.top);

    // A title bar wholly outside the client comes back to its corner.
    placement.rcNormalPosition = {client.right + 500, client.bottom + 400, client.right + 800, client.bottom + 600};
    placement.ptMinPosition = {-5000, -5000};
    first->RestorePlacement(&placement);
    ::GetWindowPlacement(first->GetHwnd(), &got);
    EXPECT_EQ(-fy, got.rcNormalPosition.left);
    EXPECT_EQ(-fy, got.rcNormalPosition.top);
    EXPECT_EQ(300, got.rcNormalPosition.right - got.rcNormalPosition.left);
}

TEST_F(ViewFramework, StartUpFailsWhenATypeCannotStartShutDownAndSongLoadsCloseViewsAndTitlesNameTheTrack)
{
    EXPECT_EQ(1, StartViewRegistry());
    m_factory.m_initResult = 0;
    EXPECT_EQ(0, StartViewRegistry());
    m_factory.m_initResult = 1;

    // Shut-down closes the views that allow it and keeps the others.
    CTestView* keeps = m_frame->open(&m_factory);
    m_frame->open(&m_factory);
    ASSERT_NE(nullptr, keeps);
    keeps->m_closable = 0;
    EXPECT_EQ(1, TermViewFactories());
    EXPECT_EQ(std::vector<HWND>{keeps->GetHwnd()}, children());
    // A song saved and another loaded: the same for the views.
    m_frame->open(&m_factory);
    ViewsBeforeSave();
    EXPECT_EQ(1, keeps->m_beforeSaves);
    // The other song has no window data of its own.
    CSeq* saved = CurrentSeq;
    CSeq* other = CSeq::Create();
    CurrentSeq = other;
    ViewsAfterLoad();
    CurrentSeq = saved;
    CSeq::Destroy(other);
    EXPECT_EQ(std::vector<HWND>{keeps->GetHwnd()}, children());

    // Captions name the view's track.
    CTestView* view = keeps;
    CTrack* track = CTrack::Create(m_frame->song, 2);
    ASSERT_NE(nullptr, track);
    track->SetName("Bass");
    char title[200] = "";
    const struct
    {
        int track;
        const char* expected;
    } cases[] = {{-1, "Event List - multiple tracks"}, {2, "Event List - Track 3: Bass"}, {5, "Event List - Track 6"}};
    for (const auto& c : cases)
    {
        SetViewTitle(view->GetHwnd(), "Event List", c.track);
        ::GetWindowTextA(view->GetHwnd(), title, sizeof title);
        EXPECT_STREQ(c.expected, title);
    }
}

} // namespace
