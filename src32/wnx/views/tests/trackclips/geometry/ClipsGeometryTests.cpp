// The clips pane's time axis, rows, clip rectangles and ruler label step,
// as tables.
#include <gtest/gtest.h>

#include "src32/wnx/views/track/clips/ClipsGeometry.h"

namespace {

ClipsGeometry Pane(long tLeft, int ppq, int zoom)
{
    ClipsGeometry g;
    g.tLeft = tLeft;
    g.ppq = ppq;
    g.zoomTime = zoom;
    g.cxClips = 600;
    g.cyClips = 400;
    g.yRows = 32;
    g.rowHeight = 32;
    g.topTrack = 0;
    return g;
}

TEST(TrackClipsGeometry, TimeToPixelAndBackTruncateTowardZero)
{
    struct Case
    {
        long tLeft;
        int ppq, zoom;
        long t, x, tBack;
    };
    const Case cases[] = {
        {0, 120, 10, 120, 10, 120},      // one quarter note is zoom pixels
        {0, 120, 10, 119, 9, 108},       // truncation
        {0, 120, 1, 960, 8, 960},        // two measures at the smallest zoom
        {0, 120, 20, 60, 10, 60},        // the largest zoom
        {480, 120, 10, 600, 10, 600},    // left edge at a measure
        {480, 120, 10, 0, -40, 0},       // left of the pane
        {1000, 480, 10, 500, -10, 520},  // negative x truncates toward zero
    };
    for (const Case& c : cases)
    {
        const ClipsGeometry g = Pane(c.tLeft, c.ppq, c.zoom);
        EXPECT_EQ(c.x, g.X(c.t)) << c.t << " at " << c.tLeft << "/" << c.ppq << "/" << c.zoom;
        EXPECT_EQ(c.tBack, g.T(c.x)) << c.x;
    }
    // The visible range: 600 pixels at 10 per quarter of 120 ticks.
    EXPECT_EQ(7200, Pane(0, 120, 10).RightTime());
    EXPECT_EQ(480 + 7200, Pane(480, 120, 10).RightTime());
}

TEST(TrackClipsGeometry, ClipRectanglesClampLeftAndReachPastTheRightEdge)
{
    struct Case
    {
        long tLeft, start, end;
        int track, top;
        long left, right, rowTop;
    };
    const Case cases[] = {
        {0, 0, 479, 0, 0, 0, 40, 32},          // one measure at x 0..39, right edge one past
        {0, 1200, 1319, 2, 0, 100, 110, 96},   // track 2 in the third row
        {0, 1200, 9000, 1, 0, 100, 602, 64},   // ends beyond the pane: right = cx + 2
        {30000, 0, 30100, 0, 0, -2000, 9, 32}, // starts 2500 px left: clamped at -2000
        {0, 0, 479, 5, 3, 0, 40, 96},          // rows counted from the top track
    };
    for (const Case& c : cases)
    {
        ClipsGeometry g = Pane(c.tLeft, 120, 10);
        g.topTrack = c.top;
        const ClipBox r = g.ClipRect(c.start, c.end, c.track);
        EXPECT_EQ(c.left, r.left) << c.start;
        EXPECT_EQ(c.right, r.right) << c.end;
        EXPECT_EQ(c.rowTop, r.top) << c.track;
        EXPECT_EQ(c.rowTop + 32, r.bottom) << c.track;
    }
}

TEST(TrackClipsGeometry, RowsAndTracksUnderThePointer)
{
    ClipsGeometry g = Pane(0, 120, 10);
    g.topTrack = 4;
    EXPECT_EQ(4, g.TrackAtY(32));
    EXPECT_EQ(4, g.TrackAtY(63));
    EXPECT_EQ(5, g.TrackAtY(64));
    EXPECT_EQ(4, g.TrackAtY(31)); // the ruler truncates toward zero into the top row
    EXPECT_EQ(11, g.VisibleRows());
}

TEST(TrackClipsGeometry, RulerLabelStepFitsTheLabelAndABar)
{
    struct Case
    {
        int w0, pxBar, step;
    };
    const Case cases[] = {
        {28, 40, 1},  // zoom 10: every measure
        {28, 4, 8},   // zoom 1: (w0 + 4) / 4
        {28, 80, 1},  // zoom 20
        {28, 16, 2},  // zoom 4
        {28, 0, 29},  // a bar of no width counts as one pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step, RulerLabelStep(c.w0, c.pxBar)) << c.pxBar;
    EXPECT_EQ(1, RulerFirstLabel(1, 8));
    EXPECT_EQ(9, RulerFirstLabel(12, 8));
    EXPECT_EQ(17, RulerFirstLabel(17, 8));
    EXPECT_EQ(5, RulerFirstLabel(5, 1));
}

} // namespace
