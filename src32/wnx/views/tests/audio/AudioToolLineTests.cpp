// The audio view's volume line: the row's samples follow the drawn gain
// (measured by sox as the RMS of windows against the expected ramp), one
// Undo brings the original samples back byte for byte, the preview follows
// the line, Shift steps the gain by quarters of unity, and lines that
// change nothing leave no undo step.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "src32/wnx/shell/tests/HostShell.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/tools/AudioToolLine.h"

namespace {

// Rows are 64 pixels high (512 row units a pixel): y 0 is row 0's upper
// edge (unity), y 16 halfway to its centre line at y 32 (half unity). A
// pixel is 512 samples: x 10 is sample 5120, x 70 sample 35840.
const long kFrom = 5120;
const long kThru = 35840;

class AudioToolLine : public AudioToolFixture
{
protected:
    CAudioView* OpenWithLine()
    {
        CAudioView* view = OpenWithTool(false);
        if (!view)
            return nullptr;
        SnapToBeats(view, false, false);
        EXPECT_TRUE(view->SelectTool(AvToolLine));
        EXPECT_EQ(AvToolLine, view->GetTool()->GetId());
        ClearUndoHistory();
        return view;
    }
    // The gain of a ramp from 1 at kFrom to 0.5 at kThru, 1 elsewhere.
    static double RampGain(double sample)
    {
        if (sample < kFrom || sample > kThru)
            return 1.0;
        return 1.0 - 0.5 * (sample - kFrom) / (kThru - kFrom);
    }
    Samples Sine() const { return SineSamples(2 * Beat, 16000, 333); }
};

TEST_F(AudioToolLine, SamplesFollowTheDrawnRampAndOneUndoRestoresThem)
{
    const Samples original = Sine();
    AddClip(0, 0, original, "Voice");
    CAudioView* view = OpenWithLine();
    ASSERT_NE(nullptr, view);
    Drag(view->m_wave, POINT{10, 0}, POINT{70, 16});
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(-1, view->m_linePreview.left);
    ASSERT_EQ(1, GetUndoActionCount());
    std::string undo;
    GetUndoMenuText(undo);
    EXPECT_NE(std::string::npos, undo.find("Draw Audio Volume")) << undo;

    const std::vector<std::pair<long, Samples>> after = ClipAudio(0);
    ASSERT_EQ(1u, after.size());
    const Samples& drawn = after[0].second;
    ASSERT_EQ(original.size(), drawn.size());
    // Outside the line the audio is untouched; inside, each sample is the
    // original times the ramp (within the rounding of a 16-bit sample). The
    // audio commands' ranges end before their Thru sample, so the line's
    // two end samples may fall either side.
    for (size_t i = 0; i < original.size(); ++i)
    {
        const long s = static_cast<long>(i);
        if (s < kFrom || s > kThru)
            ASSERT_EQ(original[i], drawn[i]) << "sample " << i;
        else if (s > kFrom && s < kThru)
            ASSERT_NEAR(original[i] * RampGain(s), drawn[i], 2.0 + 16000 * 0.5 / (kThru - kFrom)) << "sample " << i;
    }

    // The same, measured by sox: the RMS of windows of whole periods of the
    // drawn clip over the original's is the ramp's gain at the window's
    // centre, within 1 percent.
    const std::string drive = hostshell::TestDriveUnixFolder();
    if (!drive.empty())
    {
        const std::string base = "volume-line-" + std::to_string(::GetCurrentProcessId());
        ASSERT_TRUE(PictureTestWriteWave("T:\\" + base + "-a.wav", original));
        ASSERT_TRUE(PictureTestWriteWave("T:\\" + base + "-b.wav", drawn));
        const long window = 6 * 333;
        const long starts[] = {1000, 6000, 12000, 20000, 28000, 32800, 38000};
        std::string script = "for s in";
        for (long s : starts)
            script += " " + std::to_string(s);
        script += "; do for f in a b; do sox " + base + "-$f.wav -n trim ${s}s " + std::to_string(window) +
                  "s stat 2>&1 | awk -F: '/RMS +amplitude/ {print $2}'; done; done > " + base + ".txt";
        const int status = hostshell::Run(script);
        std::istringstream rms(hostshell::ReadText("T:\\" + base + ".txt"));
        for (const char* suffix : {"-a.wav", "-b.wav", ".txt"})
            ::DeleteFileA(("T:\\" + base + suffix).c_str());
        ASSERT_EQ(0, status);
        for (long s : starts)
        {
            double before = 0, now = 0;
            ASSERT_TRUE(static_cast<bool>(rms >> before >> now)) << "no sox reading for the window at " << s;
            ASSERT_GT(before, 0.0);
            EXPECT_NEAR(RampGain(s + window / 2.0), now / before, 0.01) << "window at " << s;
        }
    }

    ASSERT_TRUE(UndoOneStep());
    const std::vector<std::pair<long, Samples>> back = ClipAudio(0);
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(0, back[0].first);
    EXPECT_EQ(original, back[0].second);
}

TEST_F(AudioToolLine, DrawnRightToLeftGivesTheSameAudio)
{
    AddClip(0, 0, Sine(), "Voice");
    AddClip(1, 0, Sine(), "Voice");
    CAudioView* view = OpenWithLine();
    ASSERT_NE(nullptr, view);
    Drag(view->m_wave, POINT{10, 0}, POINT{70, 16});
    // Row 1 lies 64 pixels lower.
    Drag(view->m_wave, POINT{70, 64 + 16}, POINT{10, 64});
    EXPECT_EQ(2, GetUndoActionCount());
    EXPECT_EQ(ClipAudio(0), ClipAudio(1));
    EXPECT_NE(Sine(), ClipAudio(1).at(0).second);
}

TEST_F(AudioToolLine, PreviewFollowsTheLineAndShiftStepsByQuarters)
{
    AddClip(0, 0, Sine(), "Voice");
    CAudioView* view = OpenWithLine();
    ASSERT_NE(nullptr, view);
    struct Case
    {
        int y;
        UINT keys;
        long gainDelta;
    };
    // y 15 is 7680 row units below the upper edge: a gain of 8704, stepped
    // with Shift to 8192; y 9 is 4608 below it: 11776, stepped to 12288.
    const Case cases[] = {{15, 0, -7680}, {15, MK_SHIFT, -8192}, {9, MK_SHIFT, -4096}, {9, 0, -4608}};
    Mouse(view->m_wave, WM_LBUTTONDOWN, 10, 0, MK_LBUTTON);
    for (const Case& c : cases)
    {
        Mouse(view->m_wave, WM_MOUSEMOVE, 70, c.y, MK_LBUTTON | c.keys);
        const AudioLinePreview& preview = view->m_linePreview;
        EXPECT_EQ(0, preview.row);
        EXPECT_EQ(kFrom, preview.left);
        EXPECT_EQ(kThru, preview.right);
        EXPECT_EQ(16384, preview.gainLeft);
        EXPECT_EQ(c.gainDelta, preview.gainDelta) << "y " << c.y << " keys " << c.keys;
        EXPECT_EQ(16384, view->PreviewGain(0, kFrom));
        EXPECT_EQ(16384, view->PreviewGain(1, kThru));
        EXPECT_EQ(16384 + c.gainDelta, view->PreviewGain(0, kThru));
    }
    // Escape ends the drag without a change.
    ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(-1, view->m_linePreview.left);
    Mouse(view->m_wave, WM_LBUTTONUP, 70, 9, 0);
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_EQ(Sine(), ClipAudio(0).at(0).second);
}

TEST_F(AudioToolLine, GesturesThatLeaveTheAudioAlone)
{
    AddClip(0, 0, Sine(), "Voice");
    AddClip(1, 0, Sine(), "Voice");
    CAudioView* view = OpenWithLine();
    ASSERT_NE(nullptr, view);
    struct Case
    {
        const char* name;
        POINT from, to;
        int undoSteps;
    };
    // Rows 0 and 1 span y 0 to 127.
    const Case cases[] = {
        {"along row 0's upper edge", {10, 0}, {70, 0}, 1},
        {"vertical only, in row 1", {10, 64}, {10, 84}, 1},
        {"below the last row", {10, 200}, {70, 220}, 1},
    };
    const auto before0 = ClipAudio(0), before1 = ClipAudio(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Drag(view->m_wave, c.from, c.to);
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_EQ(-1, view->m_linePreview.left);
        EXPECT_EQ(c.undoSteps, GetUndoActionCount());
        EXPECT_EQ(before0, ClipAudio(0));
        EXPECT_EQ(before1, ClipAudio(1));
    }
}

TEST_F(AudioToolLine, HeaderPressDrawsAFlatGainOverTheWholeTrack)
{
    const Samples original = Sine();
    AddClip(0, 0, original, "Voice");
    AddClip(0, 3 * Beat, original, "Echo");
    CAudioView* view = OpenWithLine();
    ASSERT_NE(nullptr, view);
    // The headers' y of a wave-pane y (the wave pane's border shifts its
    // client area).
    auto headerY = [view](int waveY) {
        POINT p = {0, waveY};
        ::MapWindowPoints(view->m_wave, view->m_headers, &p, 1);
        return static_cast<int>(p.y);
    };
    // Less than 6 pixels of vertical movement draws nothing.
    Drag(view->m_headers, POINT{5, headerY(10)}, POINT{5, headerY(14)});
    EXPECT_EQ(0, GetUndoActionCount());
    // Wave y 20 is 10240 row units: 6144 from the centre line, a gain of
    // 0.375.
    Drag(view->m_headers, POINT{5, headerY(10)}, POINT{5, headerY(20)});
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_EQ(1, GetUndoActionCount());
    const auto clips = ClipAudio(0);
    ASSERT_EQ(2u, clips.size());
    for (const auto& clip : clips)
    {
        ASSERT_EQ(original.size(), clip.second.size());
        for (size_t i = 0; i < original.size(); ++i)
            ASSERT_NEAR(original[i] * 0.375, clip.second[i], 1.0) << "clip at " << clip.first << " sample " << i;
    }
}

} // namespace
