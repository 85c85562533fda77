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
    SongClosed,
    // Another window took the mouse without a cancel (a message box).
    CaptureTaken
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
    {ScrubEnd::CaptureTaken, "the capture taken", false},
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
        case ScrubEnd::CaptureTaken:
            ::SetCapture(m_source.window);
            ::ReleaseCapture();
            break;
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
        // With the scrub tool still current, the next press scrubs again.
        if (c.end != ScrubEnd::ToolChanged)
        {
            Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
            EXPECT_TRUE(static_cast<CAudioToolScrub*>(view->GetTool())->IsScrubbing());
            Mouse(view->m_wave, WM_LBUTTONUP, 20, 30, 0);
            ExpectRestored();
        }
        ::DestroyWindow(window);
    }
}

TEST_F(AudioToolScrub, TheReleaseSelectsTheClipUnderThePointerAndMovesNowThere)
{
    CAudioView* view = OpenScrubbing();
    ASSERT_NE(nullptr, view);
    SnapToBeats(view, false, false);
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_NE(nullptr, selection);
    struct Case
    {
        int y;
        UINT keys;
        bool firstSelected, secondSelected;
    };
    // Row 0 holds track 0's clip, row 1 track 1's; below them no clip.
    const Case cases[] = {
        {30, 0, true, false},
        {64 + 30, MK_SHIFT, true, true},        // added to the selection
        {64 + 30, MK_CONTROL, true, false},     // a selected clip taken out
        {64 + 30, 0, false, true},              // the only selected clip
        {3 * 64, 0, false, false},              // off the clips: nothing
    };
    CStream* first = Track(0)->GetStreams()->GetAt(0);
    CStream* second = Track(1)->GetStreams()->GetAt(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.y + 1000 * static_cast<int>(c.keys));
        Mouse(view->m_wave, WM_LBUTTONDOWN, 10, c.y, MK_LBUTTON | c.keys);
        Mouse(view->m_wave, WM_MOUSEMOVE, 12, c.y, MK_LBUTTON | c.keys);
        Mouse(view->m_wave, WM_LBUTTONUP, 12, c.y, c.keys);
        EXPECT_EQ(c.firstSelected, selection->IsEventSelected(first, 0, 0, nullptr, nullptr) != 0);
        EXPECT_EQ(c.secondSelected, selection->IsEventSelected(second, 0, 0, nullptr, nullptr) != 0);
        // Now stands at the release's sample (not snapped).
        EXPECT_EQ(12 * 512, view->m_now);
        ExpectRestored();
    }
}

} // namespace
