// The audio view's scissors: a band over a clip splits it at both ends into
// three clips whose samples, joined, are the original's, as one undo step
// that brings the one clip back; the piece inside the band is selected.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

#include "src32/wnx/views/audio/AudioViewIds.h"

namespace {

using AudioToolScissors = AudioToolFixture;

TEST_F(AudioToolScissors, BandSplitsAClipIntoThreeThatJoinToTheOriginal)
{
    const Samples samples = SineSamples(2 * Beat, 12000, 333);
    AddClip(0, 0, samples, "Voice");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    SnapToBeats(view, false, false);
    ASSERT_TRUE(view->SelectTool(AvToolScissors));
    EXPECT_EQ(AvToolScissors, view->GetTool()->GetId());
    ClearUndoHistory();
    // x 20 is sample 10240, x 60 sample 30720.
    Drag(view->m_wave, POINT{20, 30}, POINT{60, 30});
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(1, GetUndoActionCount());
    const std::vector<std::pair<long, Samples>> pieces = ClipAudio(0);
    ASSERT_EQ(3u, pieces.size());
    EXPECT_EQ(0, pieces[0].first);
    EXPECT_EQ(10240, pieces[1].first);
    EXPECT_EQ(30720, pieces[2].first);
    Samples joined;
    for (const auto& piece : pieces)
        joined.insert(joined.end(), piece.second.begin(), piece.second.end());
    EXPECT_EQ(samples, joined);
    // Only the middle piece lies inside the band.
    CTrkEvtSelection* selection = GetAppSelection();
    int selected = 0;
    for (const CAudViewTrk& row : view->m_rowList)
        for (const AudioRowClip& c : row.clips)
            if (selection->IsEventSelected(c.stream, c.index, 0, nullptr, nullptr))
            {
                ++selected;
                EXPECT_EQ(10240, c.start);
            }
    EXPECT_EQ(1, selected);

    ASSERT_TRUE(UndoOneStep());
    const std::vector<std::pair<long, Samples>> back = ClipAudio(0);
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(0, back[0].first);
    EXPECT_EQ(samples, back[0].second);
}

TEST_F(AudioToolScissors, CancelLeavesTheClipWhole)
{
    AddClip(0, 0, SineSamples(2 * Beat, 12000, 333), "Voice");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(view->SelectTool(AvToolScissors));
    ClearUndoHistory();
    Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    Mouse(view->m_wave, WM_MOUSEMOVE, 60, 30, MK_LBUTTON);
    ::SendMessageA(view->m_wave, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    Mouse(view->m_wave, WM_LBUTTONUP, 60, 30, 0);
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_EQ(1u, ClipAudio(0).size());
}

TEST_F(AudioToolScissors, APressInTheRulerMovesNowThereAndSplitsNothing)
{
    AddClip(0, 0, SineSamples(2 * Beat, 12000, 333), "Voice");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    SnapToBeats(view, true, false);
    ASSERT_TRUE(view->SelectTool(AvToolScissors));
    ClearUndoHistory();
    // x 50 is sample 25600, a little past the first beat: snapped to it.
    const int y = AudioViewLayout.stripHeight + 5;
    Mouse(view->m_ruler, WM_LBUTTONDOWN, 50, y, MK_LBUTTON);
    Mouse(view->m_ruler, WM_LBUTTONUP, 50, y, 0);
    EXPECT_EQ(480, Song()->GetNow());
    EXPECT_EQ(Beat, view->m_now);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_EQ(1u, Clips(0).size());
}

} // namespace
