// The audio view's zoom-and-scroll controller as tables: the zoom steps and
// their limits, the ratio rule, the scroll bar's fit rule and steps, the
// scroll codes and the origin's shift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src32/wnx/views/audio/zoom/ZoomScrollAxis.h"

namespace {

// Drives a ZoomScrollAxis without any real window and checks its ratio, origin and scroll bar
// against worked numbers. The ratio is pixels over units, limited on one side by the largest
// number of pixels per unit and on the other by the fewest pixels the whole extent may take.
// RecordingWindows gives the axis a pane size and records what it asks of the bar and the panes.
// Tests that scroll attach it, set the extent and update the scroll bar before they move the
// origin.
struct RecordingWindows : ZoomScrollWindows
{
    int pane = 400;
    // -1 stands for a call that has not come yet, apart from a real 0 or "disabled". The shifts
    // add up over calls, so a test that wants one scroll's shift sets the sum to 0 first.
    int range = -1, thumb = -1, enabled = -1, shifted = 0, invalidated = 0;
    int PanePixels() override { return pane; }
    void SetScrollRange(int r) override { range = r; }
    void SetThumb(int p) override { thumb = p; }
    void EnableScrollBar(bool e) override { enabled = e ? 1 : 0; }
    void ScrollPanes(int shift) override { shifted += shift; }
    void InvalidatePanes() override { ++invalidated; }
};

std::string Ratio(const ZoomScrollAxis& axis)
{
    return std::to_string(axis.Num()) + "/" + std::to_string(axis.Den());
}

TEST(AudioZoomScroll, TimeZoomInStepsFromOneIn512ToThirtyTwoPixelsPerSample)
{
    ZoomScrollAxis time(1, 512, 128, 32);
    time.SetExtent(1000000);
    std::vector<std::string> seen;
    // ZoomIn returns 0 at the limit and leaves the ratio alone, which ends the loop. The
    // denominator halves down to 1 in nine steps, then the numerator doubles to 32 in five more.
    while (time.ZoomIn(2))
        seen.push_back(Ratio(time));
    const std::vector<std::string> expected = {"1/256", "1/128", "1/64", "1/32", "1/16", "1/8", "1/4", "1/2",
                                               "1/1", "2/1", "4/1", "8/1", "16/1", "32/1"};
    EXPECT_EQ(expected, seen);
    EXPECT_EQ(0, time.ZoomIn(2));
    EXPECT_EQ("32/1", Ratio(time));
}

TEST(AudioZoomScroll, RowZoomInStopsAtOnePixelPerUnit)
{
    ZoomScrollAxis rows(1, 512, 16, 1);
    rows.SetExtent(3 * 0x8000);
    // The last constructor argument is 1 here, so the zoom ends at 1/1 where the time axis goes on
    // to 32/1.
    while (rows.ZoomIn(2))
    {
    }
    EXPECT_EQ("1/1", Ratio(rows));
}

TEST(AudioZoomScroll, ZoomOutStopsAtTheMinimumTotalPixels)
{
    struct Case
    {
        long extent;
        int minPixels;
        const char* last;
    };
    // A step out is refused when the whole extent would fall below minPixels; landing exactly on
    // it is allowed. In the second case 1/1024 would leave 64 pixels of the 128 needed, in the
    // third 98304 / 2048 is just 48.
    const Case cases[] = {
        {44100 * 10, 128, "1/2048"}, // 441000/2048 = 215 pixels; /4096 would be 107
        {128 * 512, 128, "1/512"},   // exactly 128 pixels at the start
        {3 * 0x8000, 48, "1/2048"},  // three rows of at least 16 pixels
    };
    for (const Case& c : cases)
    {
        ZoomScrollAxis axis(1, 512, c.minPixels, 32);
        axis.SetExtent(c.extent);
        while (axis.ZoomOut(2))
        {
        }
        EXPECT_EQ(c.last, Ratio(axis)) << c.extent;
    }
    // Above one pixel per unit a step out lowers the numerator first: 8/1 becomes 4/1, not 8/2.
    ZoomScrollAxis fromAbove(8, 1, 128, 32);
    fromAbove.SetExtent(1000);
    EXPECT_EQ(1, fromAbove.ZoomOut(2));
    EXPECT_EQ("4/1", Ratio(fromAbove));
}

TEST(AudioZoomScroll, SetRatioRefusesZeroTooWideAndTooNarrow)
{
    struct Case
    {
        int num, den, result;
    };
    // Refused are a zero denominator, 64 pixels per unit above the limit of 32, and 441000 /
    // 100000 = 4 pixels in all where 128 are needed. The limit of 32/1 itself is accepted, and so
    // is 3/2, which no doubling step reaches.
    const Case cases[] = {{1, 0, 0}, {64, 1, 0}, {1, 100000, 0}, {32, 1, 1}, {1, 64, 1}, {3, 2, 1}};
    for (const Case& c : cases)
    {
        ZoomScrollAxis axis(1, 512, 128, 32);
        axis.SetExtent(441000);
        EXPECT_EQ(c.result, axis.SetRatio(c.num, c.den)) << c.num << "/" << c.den;
        // A refused ratio must leave the old 1/512 in place.
        EXPECT_EQ(c.result ? std::to_string(c.num) + "/" + std::to_string(c.den) : std::string("1/512"),
                  Ratio(axis));
    }
}

TEST(AudioZoomScroll, UnitsToPixelsAroundTheOrigin)
{
    RecordingWindows windows;
    windows.pane = 100;
    ZoomScrollAxis axis(1, 512, 128, 32);
    axis.SetWindows(&windows);
    axis.SetExtent(512 * 1000);
    axis.UpdateScrollBar();
    axis.SetOrigin(5120, false);
    struct Case
    {
        long units;
        int pixel;
    };
    // Relative to the origin of 5120, units 512 to 1023 all fall in pixel 1, and units before the
    // origin give negative pixels. The last case would be pixel 99989 and is held at 32767.
    const Case cases[] = {{5120, 0}, {5632, 1}, {6143, 1}, {4608, -1}, {0, -10}, {-512, -11}, {512 * 99999, 32767}};
    for (const Case& c : cases)
        EXPECT_EQ(c.pixel, axis.UnitToPixel(c.units)) << c.units;
    EXPECT_EQ(5120 + 512 * 3, axis.PixelToUnit(3));
    EXPECT_EQ(32767, axis.PixelDistance(512 * 99999, 0));
}

TEST(AudioZoomScroll, AShortSongFitsAndDisablesTheBarUnlessZoomedBeyondOnePixelPerUnit)
{
    RecordingWindows windows;
    windows.pane = 400;
    ZoomScrollAxis axis(1, 512, 128, 32);
    axis.SetWindows(&windows);
    // The extent takes 300 pixels in a pane of 400, so all of it is visible and the origin has
    // nowhere to go.
    axis.SetExtent(512 * 300);
    axis.UpdateScrollBar();
    EXPECT_EQ(0, windows.enabled);
    EXPECT_EQ(0, axis.Origin());
    axis.OnScroll(1, 0); // nothing to scroll
    EXPECT_EQ(0, axis.Origin());

    // At 2/1 the extent of 100 takes 200 pixels and would fit too, but above one pixel per unit
    // the bar stays enabled.
    ASSERT_EQ(1, axis.SetRatio(2, 1));
    axis.SetExtent(100);
    axis.UpdateScrollBar();
    EXPECT_EQ(1, windows.enabled);
}

TEST(AudioZoomScroll, ScrollBarStepsAndCodes)
{
    RecordingWindows windows;
    windows.pane = 400;
    ZoomScrollAxis axis(1, 512, 128, 32);
    axis.SetWindows(&windows);
    axis.SetExtent(512 * 2000);
    axis.UpdateScrollBar();
    ASSERT_EQ(1, windows.enabled);
    // The visible span in units, 204800. A page is half of it, 102400, and a line a sixteenth,
    // 12800; the largest origin is 1024000 - 204800 = 819200, and the bar's range is the 2000 -
    // 400 = 1600 pixels outside the pane.
    const long window = 400 * 512;
    EXPECT_EQ(window / 2, axis.PageStep());
    EXPECT_EQ(window / 16, axis.LineStep());
    EXPECT_EQ(512 * 2000 - window, axis.MaxOrigin());
    EXPECT_EQ(1600, axis.ScrollRange());

    struct Case
    {
        int code, position;
        long origin;
    };
    const long maxOrigin = axis.MaxOrigin();
    // Each row starts from the origin the row before it left, so their order matters: 12800, then
    // 115200 after the page, then 102400 after the line back. The thumb at 800 of 1600 gives half
    // of 819200, 409600.
    const Case cases[] = {
        {1, 0, window / 16},              // line down
        {3, 0, window / 16 + window / 2}, // page down
        {0, 0, window / 2},               // line up
        {2, 0, 0},                        // page up, held at 0
        {2, 0, 0},
        {7, 0, maxOrigin},                // bottom
        {1, 0, maxOrigin},                // held at the maximum
        {6, 0, 0},                        // top
        {5, 800, maxOrigin / 2},          // thumb at half the range
        {4, 0, maxOrigin / 2},            // thumb position: nothing
        {8, 0, maxOrigin / 2},            // end scroll: nothing
    };
    for (const Case& c : cases)
    {
        axis.OnScroll(c.code, c.position);
        EXPECT_EQ(c.origin, axis.Origin()) << c.code;
    }
    // Below one pixel per unit the panes scroll by the pixel shift.
    windows.shifted = 0;
    // The cases above left the origin at 409600; going to the top moves the panes by 409600 / 512
    // = 800 pixels, positive towards the start.
    axis.OnScroll(6, 0);
    EXPECT_EQ(800, windows.shifted);
    EXPECT_EQ(0, windows.thumb);
    // At or above one pixel per unit they are repainted instead.
    ASSERT_EQ(1, axis.SetRatio(1, 1));
    axis.UpdateScrollBar();
    // Set to 0 after the ratio change and the bar update, so that just the repaint caused by the
    // scroll is counted.
    windows.invalidated = 0;
    axis.OnScroll(1, 0);
    EXPECT_EQ(1, windows.invalidated);
}

TEST(AudioZoomScroll, UpdateScrollBarKeepsTheOriginAndPlacesTheThumb)
{
    RecordingWindows windows;
    windows.pane = 400;
    ZoomScrollAxis axis(1, 512, 128, 32);
    axis.SetWindows(&windows);
    axis.SetExtent(512 * 2000);
    axis.UpdateScrollBar();
    axis.SetOrigin(512 * 100, false);
    axis.UpdateScrollBar();
    EXPECT_EQ(512 * 100, axis.Origin());
    // The thumb position counts pixels at the current ratio: 51200 / 512 = 100.
    EXPECT_EQ(100, windows.thumb);
}

} // namespace

namespace {

TEST(AudioZoomScroll, SampleRulerSpacingFollowsTheDenominator)
{
    struct Case
    {
        int num, den;
        long labels, ticks;
    };
    // Ticks are a tenth of the labels in each row. The step follows the scale: 100000 samples at
    // 1/512 are about 195 pixels apart, 1000 at 1/10 are 100, and at 8/1 a label every 10 samples
    // still leaves 80.
    const Case cases[] = {{1, 512, 100000, 10000}, {1, 1, 100, 10}, {8, 1, 10, 1}, {4, 1, 100, 10}, {1, 10, 1000, 100}};
    for (const Case& c : cases)
    {
        // No extent and no windows are set, because the spacing is asked for from the ratio alone.
        ZoomScrollAxis axis(c.num, c.den, 128, 32);
        long labels = 0, ticks = 0;
        axis.GetSampleRulerSpacing(&labels, &ticks);
        EXPECT_EQ(c.labels, labels) << c.num << "/" << c.den;
        EXPECT_EQ(c.ticks, ticks) << c.num << "/" << c.den;
    }
}

} // namespace
