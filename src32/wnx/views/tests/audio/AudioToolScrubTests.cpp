// The audio view's scrub tool: a press hands the transport the tool's
// tracks and sounds only the track under the pointer; release, cancel,
// Escape, another tool, closing the view and closing the song mid-scrub all
// give back the transport's tracks and the tracks' mute and archive flags
// as they were.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/tools/AudioToolScrub.h"

namespace {

class AudioToolScrub : public AudioToolFixture
{
protected:
    CAudioView* OpenScrubbing()
    {
        if (!m_clipsAdded)
        {
            AddClip(0, 0, SineSamples(Beat, 8000, 100), "One");
            AddClip(1, 0, SineSamples(Beat, 8000, 100), "Two");
            m_clipsAdded = true;
        }
        Track(0)->SetIsMute(0);
        Track(1)->SetIsMute(0);
        Track(1)->SetIsArchived(1);
        m_before = CAudTransport::GetTracks();
        // A view closed before leaves no active view: the tracks come from
        // the test's source view again.
        ActiveViewWindow = m_source.window;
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
    bool m_clipsAdded = false;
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

// Every way a scrub can end: the press is followed by one of them, and the
// transport's tracks, the tracks' mute and archive flags, the capture and
// the pump timer are back as they were.
enum class ScrubEnd
{
    Release,
    Cancel,
    Escape,
    ToolChanged,
    ViewDestroyed,
    SongClosed
};

struct ScrubEndCase
{
    ScrubEnd end;
    const char* name;
    bool viewGoes;
};

const ScrubEndCase kScrubEnds[] = {
    {ScrubEnd::Release, "release", false},
    {ScrubEnd::Cancel, "cancel", false},
    {ScrubEnd::Escape, "Escape", false},
    {ScrubEnd::ToolChanged, "another tool chosen", false},
    {ScrubEnd::ViewDestroyed, "the view destroyed", true},
    // Closing the song tells every view first, before the song goes.
    {ScrubEnd::SongClosed, "the song closed", true},
};

TEST_F(AudioToolScrub, EveryWayOutOfAScrubRestoresTheTransportAndTheTracks)
{
    for (const ScrubEndCase& c : kScrubEnds)
    {
        SCOPED_TRACE(c.name);
        CAudioView* view = OpenScrubbing();
        ASSERT_NE(nullptr, view);
        HWND window = view->GetHwnd();
        Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
        Mouse(view->m_wave, WM_MOUSEMOVE, 30, 64 + 30, MK_LBUTTON);
        ASSERT_TRUE(static_cast<CAudioToolScrub*>(view->GetTool())->IsScrubbing());
        ASSERT_NE(m_before, CAudTransport::GetTracks());
        ASSERT_NE(0, Track(0)->GetIsMute());
        ASSERT_EQ(0, Track(1)->GetIsArchived());
        switch (c.end)
        {
        case ScrubEnd::Release: Mouse(view->m_wave, WM_LBUTTONUP, 30, 64 + 30, 0); break;
        case ScrubEnd::Cancel: ::SendMessageA(view->m_wave, WM_CANCELMODE, 0, 0); break;
        case ScrubEnd::Escape: ::SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 1); break;
        case ScrubEnd::ToolChanged: ASSERT_TRUE(view->SelectTool(AvToolSelect)); break;
        case ScrubEnd::ViewDestroyed: ::DestroyWindow(window); break;
        case ScrubEnd::SongClosed: UpdateAllViews(nullptr, HINT_SONG_CLOSED, 0); break;
        }
        ExpectRestored();
        if (c.viewGoes)
        {
            EXPECT_FALSE(::IsWindow(window));
            EXPECT_TRUE(OpenAudioViews.empty());
            continue;
        }
        EXPECT_FALSE(view->m_scrubbing);
        // The pump timer is gone with the scrub.
        EXPECT_FALSE(::KillTimer(window, CAudioToolScrub::PumpTimer));
        ::DestroyWindow(window);
    }
}

} // namespace
