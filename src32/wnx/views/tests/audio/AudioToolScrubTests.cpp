// The audio view's scrub tool: a press hands the transport the tool's
// tracks and sounds only the track under the pointer; release, cancel and
// closing the view mid-scrub all give back the transport's tracks and the
// tracks' mute and archive flags as they were.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/tools/AudioToolScrub.h"

namespace {

class AudioToolScrub : public AudioToolFixture
{
protected:
    CAudioView* OpenScrubbing()
    {
        AddClip(0, 0, SineSamples(Beat, 8000, 100), "One");
        AddClip(1, 0, SineSamples(Beat, 8000, 100), "Two");
        Track(0)->SetIsMute(0);
        Track(1)->SetIsMute(0);
        Track(1)->SetIsArchived(1);
        m_before = CAudTransport::GetTracks();
        CAudioView* view = OpenWithTool(false);
        if (view)
        {
            EXPECT_TRUE(view->SelectTool(AvToolScrub));
        }
        return view;
    }
    void ExpectRestored()
    {
        EXPECT_EQ(m_before, CAudTransport::GetTracks());
        EXPECT_EQ(0, Track(0)->GetIsMute());
        EXPECT_EQ(0, Track(1)->GetIsMute());
        EXPECT_EQ(0, Track(0)->GetIsArchived());
        EXPECT_NE(0, Track(1)->GetIsArchived());
        EXPECT_EQ(nullptr, ::GetCapture());
    }
    CAudTrackDict* m_before = nullptr;
};

TEST_F(AudioToolScrub, PressSoundsOnlyTheTrackUnderThePointer)
{
    CAudioView* view = OpenScrubbing();
    ASSERT_NE(nullptr, view);
    Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    auto* tool = static_cast<CAudioToolScrub*>(view->GetTool());
    ASSERT_TRUE(tool->IsScrubbing());
    EXPECT_TRUE(view->m_scrubbing);
    EXPECT_NE(m_before, CAudTransport::GetTracks());
    // Every shown track is muted and un-archived; the one under the
    // pointer sounds.
    EXPECT_NE(0, Track(1)->GetIsMute());
    EXPECT_EQ(0, Track(1)->GetIsArchived());
    ASSERT_NE(nullptr, Track(0)->GetAudTrack());
    EXPECT_EQ(0, Track(0)->GetAudTrack()->IsMute());
    EXPECT_NE(0, Track(1)->GetAudTrack()->IsMute());
    // Moving to the next row switches the sounding track.
    Mouse(view->m_wave, WM_MOUSEMOVE, 30, 64 + 30, MK_LBUTTON);
    EXPECT_NE(0, Track(0)->GetAudTrack()->IsMute());
    EXPECT_EQ(0, Track(1)->GetAudTrack()->IsMute());
    Mouse(view->m_wave, WM_LBUTTONUP, 30, 64 + 30, 0);
    EXPECT_FALSE(tool->IsScrubbing());
    EXPECT_FALSE(view->m_scrubbing);
    ExpectRestored();
}

TEST_F(AudioToolScrub, CancelAndClosingTheViewMidScrubRestore)
{
    CAudioView* view = OpenScrubbing();
    ASSERT_NE(nullptr, view);
    Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    ::SendMessageA(view->m_wave, WM_CANCELMODE, 0, 0);
    ExpectRestored();

    Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    ASSERT_TRUE(static_cast<CAudioToolScrub*>(view->GetTool())->IsScrubbing());
    ::DestroyWindow(view->GetHwnd());
    ExpectRestored();
}

TEST_F(AudioToolScrub, ChangingToolMidScrubRestores)
{
    CAudioView* view = OpenScrubbing();
    ASSERT_NE(nullptr, view);
    Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    ASSERT_TRUE(view->SelectTool(AvToolSelect));
    ExpectRestored();
}

} // namespace
