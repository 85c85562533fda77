// The update-hint broadcast: which windows hear each code and when, the
// coalescing of posted hints, the Now refresh and the change counter.
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/TestViews.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

using Hint = std::pair<unsigned, long>;
using Hints = std::vector<Hint>;

// Fixture with two views open on one song. The tests send hints through UpdateAllViews and compare
// what both views, the bar and the caption counters recorded. The active view and the bar have
// their hints when the call returns, while an inactive view may get its own only through a posted
// message, so the tests pump the queue before they judge it.
class HintBroadcast : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        m_frame = new TestFrame;
        m_song = m_frame->song;
        Settings.postRedraws = 1;
        // Opened in this order, the second is the active view.
        m_inactive = m_frame->open(&m_factory);
        m_active = m_frame->open(&m_factory);
        // The tests tell direct hints from posted ones by which view is active, so a different
        // activation order would make their expectations meaningless.
        ASSERT_TRUE(m_inactive && m_active);
        ASSERT_EQ(m_active->GetHwnd(), ActiveViewWindow);
        reset();
    }
    void TearDown() override
    {
        delete m_frame;
        // Both are globals that outlive the fixture, and one test leaves posting switched off.
        Settings.postRedraws = 1;
        ChangeCounter = 0;
        ShellSandbox::TearDown();
    }
    // Pumps first, so that hints still posted by an earlier step land before the lists are emptied
    // and cannot show up in the next one. LastBroadcastNow is not touched; a test that depends on
    // it sets it itself.
    void reset()
    {
        TestFrame::pump();
        m_inactive->m_hints.clear();
        m_active->m_hints.clear();
        TestFrame::s_barHints.clear();
        TestFrame::s_barNows = 0;
        TestFrame::s_captionWrites = 0;
        // From 0 the next counted hint is the one that marks the song modified and writes the
        // caption.
        ChangeCounter = 0;
    }

    CTestViewFactory m_factory;
    TestFrame* m_frame = nullptr;
    CSeq* m_song = nullptr;
    CTestView* m_inactive = nullptr;
    CTestView* m_active = nullptr;
};

// What one hint code is expected to do. The two flags are independent: HINT_MARKERS is counted but
// posted, HINT_SONG_NEW is sent at once but not counted.
struct CodeCase
{
    unsigned code;
    bool alwaysSent; // reaches inactive views before the broadcast returns
    bool counted;    // an unsaved change
};

const CodeCase kCodes[] = {
    {HINT_MARKERS, false, true},          {HINT_TEMPO, false, true},
    {HINT_METER, false, true},            {HINT_KEY, false, true},
    {HINT_INSTRUMENTS, false, false},     {HINT_TRACK_NAME, false, true},
    {HINT_TRACK_PROPS, false, true},      {HINT_TRACK_PORT, false, true},
    {HINT_TRACK_BANK, false, true},       {HINT_TRACK_PATCH, false, true},
    {HINT_TRACK_VOLPAN, false, true},     {HINT_TRACK_KEY, false, true},
    {HINT_SELECTION, false, false},       {HINT_TRACK_EVENTS, false, true},
    {HINT_TIMEBASE, false, true},         {HINT_STREAM_REMOVING, true, true},
    {HINT_TRACK_REMOVED, true, true},     {HINT_TRACKS_INSERTED, false, true},
    {HINT_TRACKS_RENUMBERED, true, true}, {HINT_COLORS, false, false},
    {HINT_SONG_CLOSED, true, true},       {HINT_SONG_NEW, true, false},
};

TEST_F(HintBroadcast, EachCodeReachesTheActiveViewTheBarAndInactiveViewsAsItsKindSays)
{
    // A value with a nonzero low word, so the timebase hint keeps it.
    const long value = 0x00020001;
    for (const CodeCase& c : kCodes)
    {
        SCOPED_TRACE(c.code);
        reset();
        UpdateAllViews(nullptr, c.code, value);
        const Hints once = {{c.code, value}};
        EXPECT_EQ(once, m_active->m_hints);
        EXPECT_EQ(once, TestFrame::s_barHints);
        // Has to be checked before the pump, since afterwards a posted hint looks the same as one
        // sent directly.
        EXPECT_EQ(c.alwaysSent ? once : Hints{}, m_inactive->m_hints);
        EXPECT_EQ(c.counted ? 1u : 0u, ChangeCounter);
        // The caption gains its modified mark when the count leaves 0.
        EXPECT_EQ(c.counted ? 1 : 0, TestFrame::s_captionWrites);
        TestFrame::pump();
        // Still exactly one hint, so a code that was sent at once is not posted a second time.
        EXPECT_EQ(once, m_inactive->m_hints);
        EXPECT_EQ(once, m_active->m_hints);
        EXPECT_EQ(0, TestFrame::s_barNows);
    }

    // Without posting, every view has every hint before the call returns.
    Settings.postRedraws = 0;
    for (const CodeCase& c : kCodes)
    {
        SCOPED_TRACE(c.code);
        reset();
        UpdateAllViews(nullptr, c.code, value);
        EXPECT_EQ((Hints{{c.code, value}}), m_inactive->m_hints);
    }
}

TEST_F(HintBroadcast, PostedDuplicatesCoalesceAndTheSenderHearsNothing)
{
    // The three equal hints reach the inactive view as one, and the fourth stays separate because
    // its value differs. The active view hears all four, and each call counts as a change, but
    // only the step from 0 to 1 writes the caption.
    for (int i = 0; i < 3; ++i)
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, 2);
    UpdateAllViews(nullptr, HINT_TRACK_EVENTS, 3);
    TestFrame::pump();
    EXPECT_EQ((Hints{{HINT_TRACK_EVENTS, 2}, {HINT_TRACK_EVENTS, 3}}), m_inactive->m_hints);
    EXPECT_EQ(4u, m_active->m_hints.size());
    EXPECT_EQ(4u, ChangeCounter);
    EXPECT_EQ(1, TestFrame::s_captionWrites);
    EXPECT_EQ(1, m_song->GetHasMoved());

    reset();
    // One posted and one directly sent code, each from a different view, so both ways of delivery
    // are seen to leave the sender out.
    UpdateAllViews(m_inactive->GetHwnd(), HINT_TRACK_NAME, 1);
    UpdateAllViews(m_active->GetHwnd(), HINT_TRACK_REMOVED, 4);
    TestFrame::pump();
    EXPECT_EQ((Hints{{HINT_TRACK_REMOVED, 4}}), m_inactive->m_hints);
    EXPECT_EQ((Hints{{HINT_TRACK_NAME, 1}}), m_active->m_hints);
}

TEST_F(HintBroadcast, NowHintsComeOnlyWhenNowMovedAndTheCaptionOnlyWhenTheSongBecomesModified)
{
    // A Now hint passed in by a caller reaches nobody; the views hear of Now only through a
    // refresh.
    UpdateAllViews(nullptr, HINT_NOW, 480);
    TestFrame::pump();
    EXPECT_TRUE(m_active->m_hints.empty());
    EXPECT_TRUE(TestFrame::s_barHints.empty());

    // A value that differs from 0, so the first refresh reports Now 0. The second finds Now
    // unmoved and sends nothing, and HINT_REFRESH then reports 960: three refreshes, two hints.
    LastBroadcastNow = 0x7FFFFFFF;
    m_song->SetNow(0);
    UpdateAllViewsRefresh();
    UpdateAllViewsRefresh();
    m_song->SetNow(960);
    UpdateAllViews(nullptr, HINT_REFRESH, 0);
    TestFrame::pump();
    const Hints expected = {{HINT_NOW, 0}, {HINT_NOW, 960}};
    EXPECT_EQ(expected, m_active->m_hints);
    EXPECT_EQ(expected, m_inactive->m_hints);
    EXPECT_EQ(expected, TestFrame::s_barHints);
    EXPECT_EQ(2, TestFrame::s_barNows);
    EXPECT_EQ(0u, ChangeCounter);

    // The caption is refreshed only when the song becomes modified.
    reset();
    UpdateAllViews(nullptr, HINT_SELECTION, 0);
    UpdateAllViews(nullptr, HINT_SONG_NEW, 0);
    EXPECT_EQ(0, TestFrame::s_captionWrites);
    // Markers takes the count from 0 to 1 and writes the caption; tempo takes it from 1 to 2 and
    // does not.
    UpdateAllViews(nullptr, HINT_MARKERS, -1);
    UpdateAllViews(nullptr, HINT_TEMPO, -1);
    EXPECT_EQ(1, TestFrame::s_captionWrites);
    EXPECT_EQ(2u, ChangeCounter);
    // After a save the count starts again from 0.
    ChangeCounter = 0;
    UpdateAllViews(nullptr, HINT_METER, 0);
    // The caption writes were not cleared with the counter, so this is the second one in total.
    EXPECT_EQ(2, TestFrame::s_captionWrites);

    // A zero low word of a timebase hint becomes the song's ticks per
    // quarter.
    reset();
    UpdateAllViews(nullptr, HINT_TIMEBASE, 0);
    const long ppq = m_song->GetPPQ();
    // Both words hold the ticks per quarter: with 120 the value would be 120 * 65536 + 120 =
    // 7864440.
    EXPECT_EQ((Hints{{HINT_TIMEBASE, (ppq << 16) | ppq}}), m_active->m_hints);
}

} // namespace
