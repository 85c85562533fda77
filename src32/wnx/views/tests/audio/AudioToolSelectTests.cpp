// The audio view's select tool: a clip dragged by the pointer lands on the
// snapped sample (and another row) as one undo step, and a band drawn with
// Alt selects a time range over whole rows whose ends snap outward to the
// grid, or to the clip's zero crossings when that snap is on.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

namespace {

using AudioToolSelect = AudioToolFixture;

TEST_F(AudioToolSelect, ClipDragLandsOnTheSnappedSampleAsOneUndoStep)
{
    struct Case
    {
        int dx, dy;
        long start;
        int track;
    };
    // 60 pixels are 30720 samples, nearer one beat than two; 100 pixels
    // are 51200, nearer two beats (100 per minute); 64 pixels down is the
    // next row.
    ASSERT_EQ(26460, Beat);
    const Case cases[] = {{60, 0, Beat, 0}, {100, 64, 2 * Beat, 1}};
    AddClip(0, 0, SineSamples(2 * Beat, 8000, 100), "Voice");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dx);
        ActiveViewWindow = m_source.window;
        CAudioView* view = OpenWithTool(false);
        ASSERT_NE(nullptr, view);
        SnapToBeats(view, true, false);
        ClearUndoHistory();
        Drag(view->m_wave, POINT{20, 30}, POINT{20 + c.dx, 30 + c.dy});
        EXPECT_EQ(CAudioToolSelect::Idle, static_cast<CAudioToolSelect*>(view->GetTool())->GetState());
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_EQ(1, GetUndoActionCount());
        const std::vector<std::pair<long, long>> moved = Clips(c.track);
        ASSERT_EQ(1u, moved.size());
        EXPECT_EQ(c.start, moved[0].first);
        EXPECT_EQ(2 * Beat, moved[0].second);
        if (c.track != 0)
        {
            EXPECT_TRUE(Clips(0).empty());
        }
        // One Undo puts the clip back where it was.
        ASSERT_TRUE(UndoOneStep());
        const std::vector<std::pair<long, long>> back = Clips(0);
        ASSERT_EQ(1u, back.size());
        EXPECT_EQ(0, back[0].first);
        if (c.track != 0)
        {
            EXPECT_TRUE(Clips(c.track).empty());
        }
        ::DestroyWindow(view->GetHwnd());
    }
}

TEST_F(AudioToolSelect, ShortMoveBeforeTheDelayKeepsTheSong)
{
    AddClip(0, 0, SineSamples(2 * Beat, 8000, 100), "Voice");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    SnapToBeats(view, true, false);
    ClearUndoHistory();
    Drag(view->m_wave, POINT{20, 30}, POINT{22, 40});
    EXPECT_EQ(0, GetUndoActionCount());
    ASSERT_EQ(1u, Clips(0).size());
    EXPECT_EQ(0, Clips(0)[0].first);
    // The click selected the clip and its track.
    EXPECT_TRUE(GetAppSelection()->CheckTrackSelected(0, 0));
}

TEST_F(AudioToolSelect, DeleteKeyCancelsADragWithoutAChange)
{
    AddClip(0, 0, SineSamples(2 * Beat, 8000, 100), "Voice");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    ClearUndoHistory();
    Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    Mouse(view->m_wave, WM_MOUSEMOVE, 90, 30, MK_LBUTTON);
    EXPECT_EQ(CAudioToolSelect::DraggingClips, static_cast<CAudioToolSelect*>(view->GetTool())->GetState());
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    Mouse(view->m_wave, WM_LBUTTONUP, 90, 30, 0);
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_EQ(0, Clips(0)[0].first);
}

TEST_F(AudioToolSelect, AltBandSnapsItsEndsOutward)
{
    // A sine of period 1000 crosses zero at every multiple of 500 samples;
    // a crossing is a zero sample or the first sample above zero.
    const Samples samples = SineSamples(4 * Beat, 20000, 1000);
    struct Case
    {
        bool beats, zero;
        long from, thru;
    };
    // The band runs from x 10 (sample 5120) to x 100 (sample 51200).
    const Case cases[] = {
        {true, false, 0, 2 * Beat}, // outward to whole beats
        {false, true, 5001, 51001}, // the nearest zero crossings
        {true, true, 0, 53000},     // the nearest beat, then its zero crossing
    };
    AddClip(0, 0, samples, "Voice");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        ActiveViewWindow = m_source.window;
        CAudioView* view = OpenWithTool(true);
        ASSERT_NE(nullptr, view);
        SnapToBeats(view, c.beats, c.zero);
        Drag(view->m_wave, POINT{10, 30}, POINT{100, 30});
        CTrkEvtSelection* selection = GetAppSelection();
        EXPECT_EQ(c.from, selection->GetFromSample());
        EXPECT_EQ(c.thru, selection->GetThruSample());
        EXPECT_TRUE(selection->CheckTrackSelected(0, 0));
        EXPECT_FALSE(selection->CheckTrackSelected(1, 0));
        for (long edge : {selection->GetFromSample(), selection->GetThruSample()})
        {
            if (c.zero && edge > 0)
            {
                EXPECT_TRUE(samples[edge] == 0 || (samples[edge - 1] > 0) != (samples[edge] > 0)) << edge;
            }
        }
        ::DestroyWindow(view->GetHwnd());
    }
}

} // namespace
