// Audio clips in the clips pane, with the audio engine open on the tests'
// driver: a wave file dropped onto a row becomes a clip with the file's
// samples; its waveform shows the placeholder while the transport runs and
// until the pending timer fires, then one bar per column from the smallest
// to the largest sample of the column (compared with the minima and maxima
// the test computes from the samples it wrote); screenshots at three zooms.
#include "src32/wnx/views/tests/trackclips/TrackClipsFixture.h"
#include "src32/wnx/views/tests/trackclips/DropFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/WavePictureHooks.h"
#include "src32/wnx/shell/waveimport/WaveImport.h"
#include "tests/support/shots/WindowShot.h"

namespace {

const long kRate = 44100;

// Four seconds of a 100 Hz tone whose amplitude rises from 0 to 30000.
std::vector<int16_t> RisingTone()
{
    const long n = 4 * kRate;
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        samples[i] = static_cast<int16_t>(std::lround(30000.0 * i / n * std::sin(2 * 3.14159265358979 * 100 * i / kRate)));
    return samples;
}

std::string WaveFileBytes(const std::vector<int16_t>& samples)
{
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::string s = "RIFF";
    u32(s, 36 + data);
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, 1);
    u16(s, 1);
    u32(s, kRate);
    u32(s, kRate * 2);
    u16(s, 2);
    u16(s, 16);
    s += "data";
    u32(s, data);
    s.append(reinterpret_cast<const char*>(samples.data()), data);
    return s;
}

class TrackClipsAudioTest : public TrackClipsFixture
{
protected:
    void SetUp() override
    {
        TrackClipsFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_driver.IsLoaded()) << AudTestDriverPath();
        TestDriverSetup setup;
        TestDriverDefaultSetup(&setup);
        setup.diskFiles = 1;
        m_driver.Setup(setup);
        ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 1, 16));
        m_opened = true;
        // The imported audio and its overview pictures go to a folder of the
        // test's own.
        std::memcpy(m_savedDataDir, theAudCfg.m_szDataDir, sizeof m_savedDataDir);
        std::memcpy(m_savedPictureDir, theAudCfg.m_szPictureDir, sizeof m_savedPictureDir);
        lstrcpynA(theAudCfg.m_szDataDir, m_data.Path().c_str(), CAudConfig::FolderSize);
        lstrcpynA(theAudCfg.m_szPictureDir, m_data.Path().c_str(), CAudConfig::FolderSize);
        m_oldSplit = StereoSplit;
        StereoSplit = false;
    }
    void TearDown() override
    {
        g_bPlaying = 0;
        StereoSplit = m_oldSplit;
        TrackClipsFixture::TearDown();
        if (m_opened)
        {
            std::memcpy(theAudCfg.m_szDataDir, m_savedDataDir, sizeof m_savedDataDir);
            std::memcpy(theAudCfg.m_szPictureDir, m_savedPictureDir, sizeof m_savedPictureDir);
            while (CAudEngine::GetOpenCount() > 0)
                AudClose();
        }
    }

    // Drops the tone onto track's row at the start of measure 2.
    CAudEvent* DropTone(CTrackView* view, int track)
    {
        const std::string file = m_folder.Write("tone.wav", WaveFileBytes(m_tone));
        const POINT at = {view->XOfTime(480) + 1, RowMiddle(view, track)};
        ::SendMessageA(view->m_hwndClips, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({file}, at)), 0);
        Pump();
        CTrack* row = nullptr;
        if (!CurrentSeq->GetTracks()->Lookup(track, &row) || row->GetStreams()->GetCount() != 1)
            return nullptr;
        CStream* clip = row->GetStreams()->GetAt(0);
        return clip->GetLength() == 1 ? clip->GetRefAt(0, nullptr).GetAudEvent() : nullptr;
    }

    // Paints until the engine has the clip's picture (the overview is made
    // by the engine's background renderer); false when it never came.
    bool PaintUntilPictureReady(CTrackView* view, int track)
    {
        for (int i = 0; i < 30000; ++i)
        {
            Paint(view);
            if (!view->m_pending.Waits(track))
                return true;
            ::SendMessageA(view->m_hwndClips, WM_TIMER, 1, 0);
            if (!view->m_pending.Waits(track))
                return true;
            ::Sleep(1); // waiting for the renderer thread, not timing anything
        }
        return false;
    }

    CTestDriverLibrary m_driver;
    CAudTestFolder m_data{"trackclips-audio-data"};
    char m_savedDataDir[CAudConfig::FolderSize] = "";
    char m_savedPictureDir[CAudConfig::FolderSize] = "";
    bool m_opened = false;
    bool m_oldSplit = true;
    DropFolder m_folder;
    std::vector<int16_t> m_tone = RisingTone();
};

TEST_F(TrackClipsAudioTest, ADroppedWaveFileBecomesAClipWithTheFileSamples)
{
    AddClip(0, {0}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(kRate, CAudTransport::GetSampleRate());
    CAudEvent* ev = DropTone(view, 2);
    ASSERT_NE(nullptr, ev);
    ASSERT_EQ(static_cast<long>(m_tone.size()), ev->GetDuration());
    std::vector<int16_t> read(m_tone.size());
    ASSERT_EQ(1, ev->GetWaveData(0, ev->GetDuration(), read.data()));
    EXPECT_EQ(m_tone, read);
    CTrack* track = nullptr;
    ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(2, &track));
    EXPECT_EQ(480, track->GetStreams()->GetAt(0)->GetStartTime());
}

// The commands for selected audio (Export Audio, and the panel binding that
// has no menu item) are offered while the transport is stopped and audio is
// selected, and only then.
TEST_F(TrackClipsAudioTest, TheSelectedAudioCommandsAreOfferedWhileStoppedWithAudioSelected)
{
    AddClip(0, {0}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, DropTone(view, 2));
    CTrkEvtSelection* selection = GetActiveSelection();
    ASSERT_NE(nullptr, selection);
    selection->SetTickRange(0, 100000);
    const struct
    {
        int track;
        BOOL playing;
        int offered;
    } cases[] = {{0, 0, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& c : cases)
    {
        selection->SelectNone();
        selection->SelectTrack(c.track, 1);
        g_bPlaying = c.playing;
        for (UINT id : {120u, 124u})
            EXPECT_EQ(c.offered, IsCommandEnabled(id))
                << "command " << id << ", track " << c.track << (c.playing ? ", playing" : ", stopped");
    }
    g_bPlaying = 0;
}

TEST_F(TrackClipsAudioTest, ThePlaceholderShowsUntilTheTimerThenTheColumnsShowEachColumnsExtremes)
{
    AddClip(0, {0}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, DropTone(view, 2));
    view->m_bDrawClipContents = 1;
    view->m_bDrawClipNames = 0;
    view->m_bDrawPlayingAudio = 0;
    view->SetRowZoom(4);
    view->SetTimeZoom(20);
    view->m_tLeft = 0;
    view->m_tNow = -1;
    GetAppSelection()->SelectNone();
    Pump();
    const ClipsGeometry g = view->Geometry();
    CTrack* track = nullptr;
    ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(2, &track));
    long s0 = 0, s1 = 0;
    track->GetStreams()->GetAt(0)->GetRefAtSamples(0, &s0, &s1);
    const CTempoMap* tempo = CurrentSeq->GetTempoMap();
    const int x0 = g.X(tempo->Sample2Tick(s0, kRate));
    const int cx = g.X(tempo->Sample2Tick(s1, kRate)) - x0;
    ASSERT_GT(cx, 100);
    const int top = g.RowTop(2) + 1;
    const int hh = g.rowHeight - 2;
    const int mid = top + hh / 2;

    // While the transport plays, no picture is computed: the placeholder,
    // a 2 x 2 checker over the middle half of the row.
    g_bPlaying = 1;
    Picture p = Paint(view);
    EXPECT_TRUE(view->m_pending.Running());
    EXPECT_TRUE(view->m_pending.Waits(2));
    const int yq = top + hh / 4 + 2;
    EXPECT_NE(p.At(x0 + 40, yq), p.At(x0 + 42, yq));
    EXPECT_EQ(p.At(x0 + 40, yq), p.At(x0 + 41, yq));
    ::SendMessageA(view->m_hwndClips, WM_TIMER, 1, 0); // still playing: the row waits
    EXPECT_TRUE(view->m_pending.Waits(2));
    g_bPlaying = 0;
    ::SendMessageA(view->m_hwndClips, WM_TIMER, 1, 0);
    EXPECT_FALSE(view->m_pending.Waits(2) && !view->m_pending.Running());
    ASSERT_TRUE(PaintUntilPictureReady(view, 2));
    EXPECT_FALSE(view->m_pending.Running());
    p = Paint(view);
    EXPECT_FALSE(vlwtest::SaveWindowShot(FrameWindow, L"trackclips-audio-waveform").empty());

    // Each column's bar against the samples it covers: at least the
    // extremes of its samples two overview points (of 64 samples) in from
    // its edges, at most those of two points beyond them.
    const long n = static_cast<long>(m_tone.size());
    int compared = 0;
    for (int k = 2; k < cx - 2; ++k)
    {
        auto extremes = [&](long a, long b, int* lo, int* hi) {
            a = std::max(0L, a);
            b = std::min(n, b);
            *lo = 32767;
            *hi = -32768;
            for (long i = a; i < b; ++i)
            {
                *lo = std::min<int>(*lo, m_tone[i]);
                *hi = std::max<int>(*hi, m_tone[i]);
            }
        };
        const long a = static_cast<long>(static_cast<long long>(k) * n / cx);
        const long b = static_cast<long>(static_cast<long long>(k + 1) * n / cx);
        int lo = 0, hi = 0, wideLo = 0, wideHi = 0;
        extremes(a + 128, b - 128, &lo, &hi);
        extremes(a - 128, b + 128, &wideLo, &wideHi);
        int first = -1, last = -1;
        for (int y = top; y < top + hh; ++y)
            if (p.At(x0 + k, y) == 0)
            {
                if (first < 0)
                    first = y;
                last = y;
            }
        const int yHi = mid - ((hi * hh) >> 16), yWideHi = mid - ((wideHi * hh) >> 16);
        const int yLo = mid - ((lo * hh) >> 16), yWideLo = mid - ((wideLo * hh) >> 16);
        if (yLo - yHi < 2)
            continue; // too quiet for a bar worth comparing
        ASSERT_GE(first, 0) << k;
        EXPECT_LE(first, yHi) << k;
        EXPECT_GE(first, yWideHi) << k;
        EXPECT_GE(last + 1, yLo) << k;
        EXPECT_LE(last + 1, yWideLo) << k;
        ++compared;
    }
    EXPECT_GT(compared, cx / 2);

    // Compacting the audio data makes the view forget its pictures.
    const CAudEvent* ev = track->GetStreams()->GetAt(0)->GetRefAt(0, nullptr).GetAudEvent();
    ASSERT_NE(0, view->m_pictures.FindSlot(ev->GetImp(), cx));
    ForgetViewWavePictures();
    EXPECT_EQ(0, view->m_pictures.FindSlot(ev->GetImp(), cx));
}

TEST_F(TrackClipsAudioTest, AudioAndMidiClipsAtThreeZoomsScreenshots)
{
    AddClip(0, {0, 240, 480, 720}, 200, 60);
    AddClip(1, {480, 960}, 400, 72);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, DropTone(view, 2));
    view->m_bDrawClipContents = 1;
    GetAppSelection()->SelectNone();
    for (int zoom : {1, 10, 20})
    {
        view->SetTimeZoom(zoom);
        view->m_tLeft = 0;
        ASSERT_TRUE(PaintUntilPictureReady(view, 2)) << zoom;
        ::InvalidateRect(view->m_hwndClips, nullptr, TRUE);
        Pump();
        EXPECT_FALSE(vlwtest::SaveWindowShot(FrameWindow, L"trackclips-audio-zoom-" + std::to_wstring(zoom)).empty());
    }
}

} // namespace
