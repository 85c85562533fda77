// The audio view's scrub tool on the sound-card driver, playing into the
// test prefix's wave output: a press on a clip scrubs to the sample under
// the pointer, and the stretch of audio there is heard (written to the
// capture file) as many times as the driver's settings loop it.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/tests/CaptureFixture.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/meters/AudioMetersIds.h"
#include "src32/wnx/views/audio/meters/AudioMetersView.h"
#include "src32/wnx/views/audio/tools/AudioToolScrub.h"
#include "src32/wnx/views/tests/audio/RealRegistryScope.h"

namespace {

class AudioScrubDriver : public AudioToolFixture
{
protected:
    void SetUp() override
    {
        // The driver's effects run on DirectShow, as in the program after
        // its OLE start; the engine opens with the sound-card driver before
        // the sandbox takes the registry, as in the program.
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        m_com = true;
        ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";
        // Each scrub position sounds a tenth of a second, three times.
        m_driver.reset(new CDriverCopy("views_scrub", "[Wave]\r\nScrubLoops=3\r\nScrubMS=100\r\n"));
        ASSERT_EQ(AudStatusOk, AudOpen(m_driver->Path().c_str(), 1, 0x7FFFFFFF));
        m_opened = true;
        AudioToolFixture::SetUp();
    }
    void TearDown() override
    {
        // The views, the song and its clips go before the engine closes,
        // the engine before its driver's folder.
        AudioToolFixture::TearDown();
        if (m_opened)
            while (CAudEngine::GetOpenCount() > 0)
                AudClose();
        m_driver.reset();
        if (m_com)
            ::CoUninitialize();
    }
    // The sounding frames of the capture file (Wine writes silence of its
    // own between stretches).
    static std::vector<uint32_t> Heard()
    {
        std::vector<uint32_t> frames = ReadFrames(kCapturePath);
        frames.erase(std::remove(frames.begin(), frames.end(), 0u), frames.end());
        return frames;
    }

    std::unique_ptr<CDriverCopy> m_driver;
    bool m_opened = false;
    bool m_com = false;
};

TEST_F(AudioScrubDriver, APressScrubsToTheSampleUnderThePointerAndItsStretchIsHeard)
{
    RealRegistryScope real(m_user, m_machine, m_classes);
    AddClip(0, 0, SineSamples(4 * Beat, 6000, 100), "One");
    AddClip(1, 0, SineSamples(4 * Beat, 9000, 70), "Two");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    SnapToBeats(view, false, false);
    ASSERT_TRUE(view->SelectTool(AvToolScrub));
    // Wave x 86 is sample 44032, in row 0.
    const long sample = 86 * 512;
    Mouse(view->m_wave, WM_LBUTTONDOWN, 86, 30, MK_LBUTTON);
    ASSERT_TRUE(static_cast<CAudioToolScrub*>(view->GetTool())->IsScrubbing());
    EXPECT_EQ(sample, CAudTransport::GetPosition());

    // What the transport's tracks (only row 0's sounding) mix there, from
    // the engine's own offline mix, three times over.
    const long stretch = kRate / 10;
    std::vector<uint32_t> mix(static_cast<size_t>(stretch));
    {
        CAudMixer mixer(2, 16, 1, static_cast<int>(2 * stretch), 1);
        ASSERT_EQ(S_OK, mixer.Flatten(0, CAudTransport::GetTracks(), sample, stretch));
        ASSERT_GE(mixer.Mix(mix.data(), 0, 0, static_cast<int>(stretch)), 0);
    }
    std::vector<uint32_t> expected;
    for (int pass = 0; pass < 3; ++pass)
        for (uint32_t frame : mix)
            if (frame != 0)
                expected.push_back(frame);
    ASSERT_FALSE(expected.empty());

    // The tool's timer pumps the transport; ticks are given here until the
    // capture holds all three stretches (bounded against a stuck device).
    std::vector<uint32_t> heard;
    const DWORD started = ::GetTickCount();
    for (;;)
    {
        view->OnTimer(CAudioToolScrub::PumpTimer);
        heard = Heard();
        if (heard.size() >= expected.size() || ::GetTickCount() - started > 20000)
            break;
        ::Sleep(10);
    }
    Mouse(view->m_wave, WM_LBUTTONUP, 86, 30, 0);
    EXPECT_FALSE(static_cast<CAudioToolScrub*>(view->GetTool())->IsScrubbing());
    heard = Heard();
    ASSERT_EQ(expected.size(), heard.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(expected[i], heard[i]) << "frame " << i;
}

// A scrub takes the sound card: an input test of the meters view ends at
// the press, and its Test button is there to start it again.
TEST_F(AudioScrubDriver, AScrubEndsTheMetersInputTest)
{
    RealRegistryScope real(m_user, m_machine, m_classes);
    AddClip(0, 0, SineSamples(4 * Beat, 6000, 100), "One");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(view->SelectTool(AvToolScrub));
    ASSERT_TRUE(GetAudioMetersViewFactory().RegisterClasses());
    auto* meters = dynamic_cast<CAudioMetersView*>(GetAudioMetersViewFactory().CreateOrActivate());
    ASSERT_NE(nullptr, meters);
    HWND test = ::GetDlgItem(meters->GetHwnd(), IDC_AM_TEST);
    ::SendMessageA(meters->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_AM_TEST, BN_CLICKED), reinterpret_cast<LPARAM>(test));
    ASSERT_TRUE(meters->IsTesting());
    Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    EXPECT_TRUE(static_cast<CAudioToolScrub*>(view->GetTool())->IsScrubbing());
    EXPECT_FALSE(meters->IsTesting());
    EXPECT_TRUE(::IsWindowEnabled(test));
    Mouse(view->m_wave, WM_LBUTTONUP, 20, 30, 0);
    ::DestroyWindow(meters->GetHwnd());
}

} // namespace
