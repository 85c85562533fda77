// The audio meters view on the sound-card driver, playing into the test
// prefix's wave output: a full-scale sine and one 6 dB lower give the
// output bars and read-outs that the meter scale (2 dB a step, 31 full
// scale) gives for the peaks of what was played. The update passes are
// driven by the test through the view's schedule operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/mmdriver/tests/CaptureFixture.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/views/audio/meters/AudioMeterBar.h"
#include "src32/wnx/views/audio/meters/AudioMetersIds.h"
#include "src32/wnx/views/audio/meters/AudioMetersView.h"
#include "src32/wnx/views/tests/audio/RealRegistryScope.h"

namespace {

class AudioMetersDriver : public ShellSandbox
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
        m_driver.reset(new CDriverCopy("views_meters"));
        m_clipFolder.reset(new CMMTestFolder("views_meters_clips"));
        ASSERT_EQ(AudStatusOk, AudOpen(m_driver->Path().c_str(), 1, 0x7FFFFFFF));
        m_opened = true;
        ShellSandbox::SetUp();
        m_frame.reset(new CEditTestFrame);
        ASSERT_TRUE(GetAudioMetersViewFactory().RegisterClasses());
    }
    void TearDown() override
    {
        if (AudioMetersWindow)
            ::DestroyWindow(AudioMetersWindow);
        g_bPlaying = 0;
        m_frame.reset();
        CAudTransport::SetTimeAdvise(nullptr, 0);
        CAudTransport::SetTracks(nullptr);
        for (CAudTrack* track : m_tracks)
            delete track;
        for (CAudEvent* clip : m_clips)
            CAudEvent::Destroy(clip);
        if (m_opened)
            while (CAudEngine::GetOpenCount() > 0)
                AudClose();
        m_clipFolder.reset();
        m_driver.reset();
        ShellSandbox::TearDown();
        if (m_com)
            ::CoUninitialize();
    }

    // A track of its own holding one clip of a 441 Hz sine at the peak.
    CAudTrackDict* SineSong(const std::string& name, double peak)
    {
        const std::string path = *m_clipFolder / (name + ".wav");
        EXPECT_TRUE(PictureTestWriteWave(path, Tone(4 * kRate, 441, peak, 0), kRate));
        CAudEvent* clip = CAudEvent::Create();
        m_clips.push_back(clip);
        CRegion region;
        EXPECT_TRUE(region.Init(path.c_str())) << std::hex << theAudHR;
        EXPECT_TRUE(CAudEventImp::AllocImp(clip->GetImpRef()));
        EXPECT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
        CAudTrack* track = new CAudTrack;
        m_tracks.push_back(track);
        EXPECT_EQ(1, track->SetOutputChannel(0));
        track->Add(0, clip);
        m_songs.emplace_back(new CAudTrackDict);
        EXPECT_TRUE(m_songs.back()->Add(1, track));
        return m_songs.back().get();
    }

    // The meter level of the loudest sample on each side of the engine's
    // own mix of the song's first second.
    static void MixedLevels(CAudTrackDict* song, int levels[2])
    {
        std::vector<uint32_t> mix(static_cast<size_t>(kRate));
        CAudMixer mixer(2, 16, 1, static_cast<int>(2 * kRate), 1);
        EXPECT_EQ(S_OK, mixer.Flatten(0, song, 0L, kRate));
        EXPECT_GE(mixer.Mix(mix.data(), 0, 0, static_cast<int>(kRate)), 0);
        UINT peak[2] = {0, 0};
        for (uint32_t frame : mix)
        {
            peak[0] = std::max<UINT>(peak[0], static_cast<UINT>(std::abs(static_cast<int16_t>(frame & 0xFFFF))));
            peak[1] = std::max<UINT>(peak[1], static_cast<UINT>(std::abs(static_cast<int16_t>(frame >> 16))));
        }
        levels[0] = AudSampleToVU(peak[0]);
        levels[1] = AudSampleToVU(peak[1]);
    }

    // The bar's drawing rectangle in the window, as the view draws it.
    static RECT BarRect(CAudioMetersView* view, int channel)
    {
        RECT r = {};
        HWND bar = ::GetDlgItem(view->GetHwnd(), IDC_AM_BAR_FIRST + channel);
        ::GetWindowRect(bar, &r);
        ::MapWindowPoints(nullptr, view->GetHwnd(), reinterpret_cast<POINT*>(&r), 2);
        ::InflateRect(&r, -1, -1);
        return r;
    }

    std::unique_ptr<CDriverCopy> m_driver;
    std::unique_ptr<CMMTestFolder> m_clipFolder;
    std::unique_ptr<CEditTestFrame> m_frame;
    std::vector<CAudTrack*> m_tracks;
    std::vector<CAudEvent*> m_clips;
    std::vector<std::unique_ptr<CAudTrackDict>> m_songs;
    TimeLog m_times;
    bool m_opened = false;
    bool m_com = false;
};

TEST_F(AudioMetersDriver, FullScaleAndMinusSixDecibelSinesGiveTheScalesBarsAndReadouts)
{
    struct Case
    {
        const char* name;
        double peak;
    } cases[] = {
        {"full scale", 32767},
        {"-6 dB", 32767 / 2.0},
    };
    long measured[2] = {0, 0};
    for (size_t k = 0; k < 2; ++k)
    {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        // Closing the window below writes its record into the sandbox.
        std::unique_ptr<RealRegistryScope> real(new RealRegistryScope(m_user, m_machine, m_classes));
        CAudTrackDict* song = SineSong("sine" + std::to_string(k), c.peak);
        int expected[2] = {0, 0};
        MixedLevels(song, expected);
        ASSERT_GT(expected[0], 7) << "the mix lights no segment";

        auto* view = dynamic_cast<CAudioMetersView*>(GetAudioMetersViewFactory().CreateOrActivate());
        ASSERT_NE(nullptr, view);
        ASSERT_GE(view->ChannelCount(), 2);
        // The outputs, then the transport's notices around the start.
        ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_AM_SHOW_OUTPUTS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(view->GetHwnd(), IDC_AM_SHOW_OUTPUTS)));
        ASSERT_TRUE(view->ShowsOutputs());
        CAudTransport::SetTracks(song);
        // The driver reports the position as it plays.
        CAudTransport::SetTimeAdvise(&m_times, 0);
        UpdateMetersForTransport(9);
        ASSERT_EQ(1, CAudTransport::SetPosition(0));
        ASSERT_EQ(1, CAudTransport::PreRoll());
        ASSERT_EQ(1, CAudTransport::Start());
        g_bPlaying = 1;
        UpdateMetersForTransport(0x28);
        ASSERT_TRUE(view->IsMetering());
        // Bounded against a stuck device.
        const DWORD started = ::GetTickCount();
        while (CAudTransport::GetPosition() < kRate / 2 && ::GetTickCount() - started < 10000)
        {
            ASSERT_EQ(1, CAudTransport::PumpData()) << std::hex << theAudHR;
            ::Sleep(20);
        }
        ASSERT_GE(CAudTransport::GetPosition(), kRate / 2) << "the position stopped moving";
        // Each update pass reads the driver's meters of the block playing
        // now: every one lies within a step (2 dB) of the mix's peak.
        for (int pass = 0; pass < 5; ++pass)
        {
            view->OnScheduleTick();
            for (int side = 0; side < 2; ++side)
            {
                const MeterBarState& bar = view->Bar(side);
                EXPECT_LE(std::labs(bar.level - expected[side]), 1) << "side " << side << " pass " << pass;
                // The bar is lit up to the level's width on the scale: its
                // last lit segment starts within one segment pitch (6
                // pixels) before the lit width's end.
                const RECT r = BarRect(view, side);
                const int litEnd = std::max<int>(r.left + MeterLitWidth(r.right - r.left, bar.level) - 5, 0);
                EXPECT_LE(bar.lastLitX, litEnd) << "side " << side;
                EXPECT_GT(bar.lastLitX, litEnd - 6) << "side " << side;
            }
            ASSERT_EQ(1, CAudTransport::PumpData());
        }
        // The read-out holds the level reached, on the dB scale: 2 L - 62.
        measured[k] = view->Bar(0).held;
        EXPECT_LE(std::labs(measured[k] - expected[0]), 1);
        EXPECT_EQ(std::to_string(2 * measured[k] - 62), MeterReadout(measured[k]));

        ASSERT_EQ(1, CAudTransport::Stop());
        CAudTransport::SetTimeAdvise(nullptr, 0);
        g_bPlaying = 0;
        UpdateMetersForTransport(6);
        EXPECT_FALSE(view->IsMetering());
        real.reset();
        ::DestroyWindow(view->GetHwnd());
        ASSERT_EQ(nullptr, AudioMetersWindow);
    }
    // Half the amplitude is 6 dB, three steps of the scale (within one).
    EXPECT_LE(std::labs(measured[0] - measured[1] - 3), 1) << measured[0] << " and " << measured[1];
}

} // namespace
