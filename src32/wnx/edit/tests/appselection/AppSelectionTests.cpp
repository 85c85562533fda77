// The application selection through the real hint broadcast, headless: a
// message-only window stands for the active view, answers with its view and
// records the hints it hears.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace
{
std::vector<int> Numbers(const CSet<int>& set)
{
    std::vector<int> numbers;
    for (int i = 0; i < set.GetCount(); ++i)
        numbers.push_back(set.GetAt(i));
    return numbers;
}

// A view without a selection of its own that reports fixed track numbers
// and, for every hint, what the application selection's scope was then
// for the track hints.
class HeadlessView : public CAppView
{
public:
    HeadlessView()
    {
        static const char* kClass = "EditselHeadlessView";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        ::RegisterClassA(&wc);
        m_hwnd = ::CreateWindowA(kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~HeadlessView() override { ::DestroyWindow(m_hwnd); }

    CAppViewFactory* GetFactory() override { return nullptr; }
    HWND GetHwnd() override { return m_hwnd; }
    long GetHelpId() override { return -1; }
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int GetSelectedTrackNumbers(int, CSet<int>* numbers) override
    {
        for (int t : reported)
            numbers->Include(t);
        return 1;
    }

    struct Heard
    {
        unsigned code;
        LPARAM value;
        std::vector<int> scopeThen;
    };
    std::vector<int> reported;
    std::vector<Heard> heard;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<HeadlessView*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (message == WM_GETAPPVIEW)
            return reinterpret_cast<LRESULT>(static_cast<CAppView*>(self));
        if (message == WM_UPDATEHINT && self)
        {
            // Only the track hints look at the selection (asking for it
            // would make one after the song closed).
            const bool trackHint = wParam == HINT_TRACK_REMOVED || wParam == HINT_TRACKS_INSERTED ||
                                   wParam == HINT_TRACKS_RENUMBERED;
            CTrkEvtSelection* sel = trackHint ? GetAppSelection() : nullptr;
            self->heard.push_back({static_cast<unsigned>(wParam), lParam,
                                   sel ? Numbers(sel->GetScopeTracks()) : std::vector<int>()});
            return 0;
        }
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }

    HWND m_hwnd = nullptr;
};

class AppSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldSong = CurrentSeq;
        song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        for (int t : {1, 3, 5})
            ASSERT_NE(nullptr, CTrack::Create(song, t));
        CurrentSeq = song;
        DestroyAppSelection();
        view.reported = {1, 3, 5};
        ActiveViewWindow = view.GetHwnd();
    }
    void TearDown() override
    {
        ActiveViewWindow = nullptr;
        DestroyAppSelection();
        CurrentSeq = m_oldSong;
        CSeq::Destroy(song);
        ChangeCounter = 0;
    }
    // Every track of the song selected as a whole, announced.
    CTrkEvtSelection* SelectTracks(std::initializer_list<int> tracks)
    {
        CTrkEvtSelection* sel = GetAppSelection();
        EXPECT_NE(nullptr, sel);
        for (int t : tracks)
            EXPECT_EQ(1, sel->SelectTrack(t, 1));
        NotifySelectionChanged(nullptr);
        view.heard.clear();
        return sel;
    }

    CSeq* song = nullptr;
    HeadlessView view;

private:
    CSeq* m_oldSong = nullptr;
};

TEST_F(AppSelection, IsMadeOverEveryTrackOfTheSongOnFirstUse)
{
    CTrkEvtSelection* sel = GetAppSelection();
    ASSERT_NE(nullptr, sel);
    EXPECT_EQ(song, sel->GetSeq());
    EXPECT_EQ((std::vector<int>{1, 3, 5}), Numbers(sel->GetScopeTracks()));
    EXPECT_EQ(sel, GetAppSelection());
    // No view has a selection of its own: the active selection is this one.
    EXPECT_EQ(sel, GetActiveSelection());
}

TEST_F(AppSelection, TheHintCarriesTheSelectionBeforeAndAfter)
{
    CStream* s = CStream::Create(song->GetTracks()->GetAt(1), 1, CStream::RecordInTrack);
    CEvent note(CEvent::Note);
    note.SetTime(240);
    ASSERT_TRUE(s->InsertAt(0, note));
    CTrkEvtSelection* sel = GetAppSelection();
    NotifySelectionChanged(nullptr);
    const SelectionChangeRecord& record = GetSelectionChangeRecord();
    ASSERT_EQ(1u, view.heard.size());
    EXPECT_EQ(static_cast<unsigned>(HINT_SELECTION), view.heard[0].code);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&record), view.heard[0].value);

    ASSERT_EQ(1, sel->SelectEvent(s, 0));
    NotifySelectionChanged(nullptr);
    EXPECT_EQ(0, record.previous.from);
    EXPECT_TRUE(Numbers(record.previous.tracks).empty());
    // The clip's only event: the range is the clip's.
    EXPECT_EQ(240, record.current.from);
    EXPECT_EQ(s->GetEndTime(), record.current.thru);
    EXPECT_EQ((std::vector<int>{3}), Numbers(record.current.tracks));
    EXPECT_EQ((std::vector<int>{1, 3, 5}), Numbers(GetAppSelectedTracks()));

    // Nothing changed in between: both halves agree.
    NotifySelectionChanged(nullptr);
    EXPECT_EQ(record.current.from, record.previous.from);
    EXPECT_EQ(record.current.thru, record.previous.thru);
    EXPECT_EQ(Numbers(record.current.tracks), Numbers(record.previous.tracks));

    // The sender does not hear its own change.
    view.heard.clear();
    NotifySelectionChanged(view.GetHwnd());
    EXPECT_TRUE(view.heard.empty());
}

TEST_F(AppSelection, FollowsInsertedTracksBeforeTheViewsHearOfThem)
{
    CTrkEvtSelection* sel = SelectTracks({1, 3, 5});
    ASSERT_EQ((std::vector<int>{1, 3, 5}), Numbers(GetAppSelectedTracks()));
    UpdateAllViews(nullptr, HINT_TRACKS_INSERTED, MAKELONG(3, 2));
    EXPECT_EQ((std::vector<int>{1, 5, 7}), Numbers(sel->GetScopeTracks()));
    EXPECT_EQ((std::vector<int>{1, 5, 7}), Numbers(sel->GetWholeTracks()));
    EXPECT_EQ((std::vector<int>{1, 5, 7}), Numbers(GetAppSelectedTracks()));
    ASSERT_EQ(1u, view.heard.size());
    EXPECT_EQ((std::vector<int>{1, 5, 7}), view.heard[0].scopeThen);

    // A negative count moves them back.
    UpdateAllViews(nullptr, HINT_TRACKS_INSERTED, MAKELONG(3, static_cast<WORD>(-2)));
    EXPECT_EQ((std::vector<int>{1, 3, 5}), Numbers(sel->GetScopeTracks()));
}

TEST_F(AppSelection, FollowsRenumberedTracks)
{
    CTrack* t2 = CTrack::Create(song, 2);
    CTrack* t4 = CTrack::Create(song, 4);
    ASSERT_TRUE(t2 && t4);
    view.reported = {2, 5};
    CTrkEvtSelection* sel = GetAppSelection();
    sel->AddTrackToScope(-1);
    SelectTracks({2, 5});
    unsigned short table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned short>(i);
    table[2] = 4;
    table[4] = 2;
    UpdateAllViews(nullptr, HINT_TRACKS_RENUMBERED, reinterpret_cast<LPARAM>(table));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), Numbers(sel->GetScopeTracks()));
    EXPECT_EQ((std::vector<int>{4, 5}), Numbers(sel->GetWholeTracks()));
    EXPECT_EQ((std::vector<int>{4, 5}), Numbers(GetAppSelectedTracks()));
}

TEST_F(AppSelection, ForgetsARemovedTrack)
{
    CTrkEvtSelection* sel = SelectTracks({3, 5});
    UpdateAllViews(nullptr, HINT_TRACK_REMOVED, 3);
    EXPECT_EQ((std::vector<int>{1, 5}), Numbers(sel->GetScopeTracks()));
    EXPECT_EQ((std::vector<int>{5}), Numbers(sel->GetWholeTracks()));
}

TEST_F(AppSelection, GoesWithTheSongAndComesWithTheNext)
{
    UpdateAllViews(nullptr, HINT_SONG_NEW, 0);
    CTrkEvtSelection* first = GetAppSelection();
    ASSERT_NE(nullptr, first);
    song->SetNow(480);
    UpdateAllViews(nullptr, HINT_SONG_NEW, 0);
    CTrkEvtSelection* second = GetAppSelection();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(480, second->GetFrom());
    EXPECT_EQ(480, second->GetThru());
    UpdateAllViews(nullptr, HINT_SONG_CLOSED, 0);
    UpdateAllViews(nullptr, HINT_SONG_CLOSED, 0);
    CurrentSeq = nullptr;
    EXPECT_EQ(nullptr, GetAppSelection());
    CurrentSeq = song;
}

TEST_F(AppSelection, TrackHintsWithoutASelectionChangeNothing)
{
    SelectTracks({1, 3, 5});
    UpdateAllViews(nullptr, HINT_SONG_CLOSED, 0);
    ASSERT_EQ((std::vector<int>{1, 3, 5}), Numbers(GetAppSelectedTracks()));
    UpdateAllViews(nullptr, HINT_TRACKS_INSERTED, MAKELONG(0, 4));
    UpdateAllViews(nullptr, HINT_TRACK_REMOVED, 3);
    EXPECT_EQ((std::vector<int>{1, 3, 5}), Numbers(GetAppSelectedTracks()));
}
} // namespace
