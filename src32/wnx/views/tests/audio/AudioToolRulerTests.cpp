// The audio view's ruler below its marker strip hands its presses to the
// current tool: the select tool drags a time range there (a click sets
// Now, Shift or Ctrl moves the nearer end of the range), the scrub tool
// scrubs every shown track; a double click steps the time format.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/tools/AudioToolScrub.h"

namespace {

class AudioToolRuler : public AudioToolFixture
{
protected:
    CAudioView* OpenOverTwoClips()
    {
        AddClip(0, 0, SineSamples(2 * Beat, 8000, 100), "One");
        AddClip(1, 0, SineSamples(2 * Beat, 8000, 100), "Two");
        CAudioView* view = OpenWithTool(false);
        if (view)
            SnapToBeats(view, false, false);
        return view;
    }
    // A y inside the ruler's scale, below the marker strip.
    static int ScaleY() { return AudioViewLayout.stripHeight + 4; }
    // The ruler's x of a wave-pane x (they share the time axis).
    static int RulerX(CAudioView* view, int waveX)
    {
        POINT p = {waveX, 0};
        ::MapWindowPoints(view->m_wave, view->m_ruler, &p, 1);
        return p.x;
    }
};

TEST_F(AudioToolRuler, SelectToolDragsARangeAndAClickSetsNow)
{
    CAudioView* view = OpenOverTwoClips();
    ASSERT_NE(nullptr, view);
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_NE(nullptr, selection);
    // Wave x 20 is sample 10240, x 60 sample 30720.
    Mouse(view->m_ruler, WM_LBUTTONDOWN, RulerX(view, 20), ScaleY(), MK_LBUTTON);
    ASSERT_EQ(view->m_wave, ::GetCapture());
    Mouse(view->m_wave, WM_MOUSEMOVE, 40, 5, MK_LBUTTON);
    Mouse(view->m_wave, WM_MOUSEMOVE, 60, 5, MK_LBUTTON);
    Mouse(view->m_wave, WM_LBUTTONUP, 60, 5, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(10240, selection->GetFromSample());
    EXPECT_EQ(30720, selection->GetThruSample());

    // A click without movement only moves Now.
    Mouse(view->m_ruler, WM_LBUTTONDOWN, RulerX(view, 50), ScaleY(), MK_LBUTTON);
    Mouse(view->m_wave, WM_MOUSEMOVE, 51, 5, MK_LBUTTON);
    Mouse(view->m_wave, WM_LBUTTONUP, 51, 5, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(51 * 512, view->m_now);
    EXPECT_EQ(10240, selection->GetFromSample());
    EXPECT_EQ(30720, selection->GetThruSample());

    // A press in the marker strip is not the tool's.
    Mouse(view->m_ruler, WM_LBUTTONDOWN, RulerX(view, 30), 2, MK_LBUTTON);
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(AudioToolRuler, ShiftOrCtrlClickMovesTheNearerEndOfTheRange)
{
    CAudioView* view = OpenOverTwoClips();
    ASSERT_NE(nullptr, view);
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_NE(nullptr, selection);
    struct Case
    {
        int x;
        UINT keys;
        long from, thru;
    };
    // The range starts as 10240..30720, its middle at 20480.
    const Case cases[] = {
        {70, MK_SHIFT, 10240, 35840},
        {10, MK_CONTROL, 5120, 35840},
        {40, MK_SHIFT, 20480, 35840},
    };
    selection->SetSampleRange(10240, 30720);
    for (const Case& c : cases)
    {
        Mouse(view->m_ruler, WM_LBUTTONDOWN, RulerX(view, c.x), ScaleY(), MK_LBUTTON | c.keys);
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_EQ(c.from, selection->GetFromSample()) << "x " << c.x;
        EXPECT_EQ(c.thru, selection->GetThruSample()) << "x " << c.x;
    }
}

TEST_F(AudioToolRuler, DoubleClickStepsTheTimeFormat)
{
    CAudioView* view = OpenOverTwoClips();
    ASSERT_NE(nullptr, view);
    view->SetTimeFormat(0);
    for (int expected : {1, 2, 0})
    {
        Mouse(view->m_ruler, WM_LBUTTONDBLCLK, 30, ScaleY(), MK_LBUTTON);
        EXPECT_EQ(expected, view->m_timeFormat);
    }
    // Not in the marker strip.
    Mouse(view->m_ruler, WM_LBUTTONDBLCLK, 30, 2, MK_LBUTTON);
    EXPECT_EQ(0, view->m_timeFormat);
}

TEST_F(AudioToolRuler, ScrubInTheRulerSoundsEveryTrackAndRestores)
{
    CAudioView* view = OpenOverTwoClips();
    ASSERT_NE(nullptr, view);
    Track(0)->SetIsMute(1);
    Track(1)->SetIsArchived(1);
    CAudTrackDict* before = CAudTransport::GetTracks();
    ASSERT_TRUE(view->SelectTool(AvToolScrub));
    // The scrub reads the ruler's own x as the time axis's.
    Mouse(view->m_ruler, WM_LBUTTONDOWN, 20, ScaleY(), MK_LBUTTON);
    auto* tool = static_cast<CAudioToolScrub*>(view->GetTool());
    ASSERT_TRUE(tool->IsScrubbing());
    EXPECT_EQ(view->m_ruler, ::GetCapture());
    EXPECT_EQ(0, Track(0)->GetIsMute());
    EXPECT_EQ(0, Track(1)->GetIsMute());
    EXPECT_EQ(0, Track(1)->GetIsArchived());
    EXPECT_EQ(20 * 512, view->m_now);
    Mouse(view->m_ruler, WM_MOUSEMOVE, 40, ScaleY(), MK_LBUTTON);
    Mouse(view->m_ruler, WM_LBUTTONUP, 40, ScaleY(), 0);
    EXPECT_FALSE(tool->IsScrubbing());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(before, CAudTransport::GetTracks());
    EXPECT_NE(0, Track(0)->GetIsMute());
    EXPECT_EQ(0, Track(1)->GetIsMute());
    EXPECT_NE(0, Track(1)->GetIsArchived());
    EXPECT_EQ(40 * 512, view->m_now);
}

} // namespace
