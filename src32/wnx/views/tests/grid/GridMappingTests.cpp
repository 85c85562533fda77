// The grid view's arithmetic as tables: pixels and ticks, pixels and values,
// horizontal and vertical scrolling, the zooms, paging to Now and the saved
// zoom sets.
#include <gtest/gtest.h>

#include <windows.h>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/views/track/grid/GridMapping.h"

namespace {

// Builds a geometry from the values a case cares about. The defaults put the value 25000, the
// maximum these tests use, on the top pixel row with 100 units per pixel, so horizontal cases can
// leave the vertical part out.
GridGeometry Geometry(long left, int zoom, int top = 25000, int step = 100, int ppq = 480)
{
    GridGeometry g;
    g.tickLeft = left;
    g.zoomTime = zoom;
    g.topValue = top;
    g.valuePerPixel = step;
    g.ppq = ppq;
    return g;
}

// One conversion from a tick to a pixel column, with the left edge, zoom and resolution it depends
// on.
struct TickCase
{
    long left;
    int zoom, ppq;
    long tick;
    int x;
};

TEST(GridMapping, TicksToPixelsTruncateEachDivisionAndClampFarRight)
{
    // A quarter note is 120 pixels at 100 %, so at 480 ticks per quarter one pixel is 4 ticks.
    // That is why 131064 and 131068 land on neighbouring pixels, 32766 and 32767, at either side
    // of the clamp.
    const TickCase cases[] = {
        {0, 100, 480, 480, 120},      // a quarter note is 120 pixels at 100 %
        {0, 50, 480, 480, 60},        // and 60 at 50 %
        {0, 10, 480, 479, 11},        // 479*120/480 = 119, *10/100 = 11
        {960, 100, 480, 480, -120},   // left of the edge: negative, no clamp
        {0, 100, 96, 96 * 300, 32767}, // 36000 pixels: clamped
        {0, 100, 480, 131064, 32766}, // exactly 32766 stays
        {0, 100, 480, 131068, 32767}, // 32767 is already "beyond"
        {100, 30, 120, 220, 36},      // (120)*120/120=120, *30/100=36
    };
    for (const TickCase& c : cases)
    {
        const GridGeometry g = Geometry(c.left, c.zoom, 25000, 100, c.ppq);
        EXPECT_EQ(c.x, g.TickToX(c.tick)) << c.left << " " << c.zoom << " " << c.tick;
    }
}

TEST(GridMapping, PixelsToTicksAndValues)
{
    struct Case
    {
        long left;
        int zoom, x;
        long tick;
    };
    // The zoom is undone first and the ticks are worked out after, each division dropping its
    // remainder: 7 * 100 / 30 = 23, then 23 * 480 / 120 = 92, plus the left edge 1000 gives 1092.
    // One combined division would give 1093.
    const Case cases[] = {{0, 100, 120, 480}, {0, 50, 60, 480}, {1000, 30, 7, 1092}, {0, 10, 1, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(c.tick, Geometry(c.left, c.zoom).XToTick(c.x)) << c.x;

    const GridGeometry g = Geometry(0, 50, 25000, 100);
    // Values grow upwards and pixels downwards: (25000 - 12000) / 100 = 130.
    EXPECT_EQ(130, g.ValueToY(12000));
    EXPECT_EQ(12000, g.YToValue(130));
    EXPECT_EQ(0, g.ValueToY(25000));
    const GridGeometry fine = Geometry(0, 50, 12345, 1);
    EXPECT_EQ(345, fine.ValueToY(12000));
    // 500 - 6 * 100 = -100: a pixel below the zero line gives a negative value, so a caller that
    // needs the range must limit it.
    EXPECT_EQ(-100, Geometry(0, 50, 500, 100).YToValue(6));
}

TEST(GridMapping, HorizontalScrollTable)
{
    // The song is needed only for its meter map, which turns a thumb position into the start of a
    // measure. Its resolution has to match the 480 of Geometry: measure 3 begins after two 4/4
    // measures, at 2 * 1920 = 3840.
    CSeq* song = CSeq::Create();
    song->SetPPQ(480);
    const CMeterMap& meters = *song->GetMeterMap();
    struct Case
    {
        long left;
        int zoom, code, position;
        int moved;
        long newLeft;
        // Set for line scrolls only, positive when the picture shifts right. Page, thumb and end
        // moves report 0 pixels even though moved is 1.
        int pixels;
    };
    // Pane 400 pixels wide: a page is 400*3/4 = 300 pixels.
    const Case cases[] = {
        {0, 100, SB_LINELEFT, 0, 0, 0, 0},        // at the start nothing moves
        {200, 100, SB_LINELEFT, 0, 1, 0, 50},     // less than a quarter: to 0
        {1000, 100, SB_LINELEFT, 0, 1, 520, 120}, // one quarter
        {0, 50, SB_LINERIGHT, 0, 1, 480, -60},    // one quarter to the right
        {0, 100, SB_PAGELEFT, 0, 0, 0, 0},
        {1000, 100, SB_PAGELEFT, 0, 1, 0, 0},     // page 1200 >= left: to 0
        {5000, 100, SB_PAGELEFT, 0, 1, 3800, 0},
        {0, 100, SB_PAGERIGHT, 0, 1, 1200, 0},
        {0, 50, SB_PAGERIGHT, 0, 1, 2400, 0},
        {777, 100, SB_THUMBTRACK, 3, 1, 3840, 0}, // the start of measure 3
        {777, 100, SB_THUMBPOSITION, 3, 0, 777, 0},
        {0, 100, SB_TOP, 0, 0, 0, 0},
        {777, 100, SB_TOP, 0, 1, 0, 0},
        {0, 100, SB_BOTTOM, 0, 1, 1600, 0},       // one pane width
        {0, 100, 99, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // A fresh geometry for each row, because GridHScroll changes tickLeft in place.
        GridGeometry g = Geometry(c.left, c.zoom);
        const GridScroll s = GridHScroll(g, c.code, c.position, 400, meters);
        EXPECT_EQ(c.moved, s.moved) << c.left << " code " << c.code;
        EXPECT_EQ(c.newLeft, g.tickLeft) << c.left << " code " << c.code;
        EXPECT_EQ(c.pixels, s.scrollPixels) << c.left << " code " << c.code;
    }
    // Reached even after a failed row, as the loop uses EXPECT and not ASSERT.
    CSeq::Destroy(song);
}

TEST(GridMapping, VerticalScrollTable)
{
    struct Case
    {
        int top, step, code, position;
        int moved, newTop, pixels;
    };
    // Pane 100 pixels high: at 100 a pixel, 10000 of value are visible.
    const Case cases[] = {
        {25000, 100, SB_LINEUP, 0, 0, 25000, 0},
        {24800, 100, SB_LINEUP, 0, 1, 24900, 1},
        {10100, 100, SB_LINEDOWN, 0, 0, 10100, 0},   // not above u + V
        {10200, 100, SB_LINEDOWN, 0, 1, 10100, -1},
        {12000, 100, SB_PAGEUP, 0, 1, 22000, 0},
        {20000, 100, SB_PAGEUP, 0, 1, 25000, 0},     // past the top: to the top
        {25000, 100, SB_PAGEUP, 0, 0, 25000, 0},
        {22000, 100, SB_PAGEDOWN, 0, 1, 12000, 0},
        {15000, 100, SB_PAGEDOWN, 0, 1, 10000, 0},   // below 2V: to the bottom
        {10000, 100, SB_PAGEDOWN, 0, 0, 10000, 0},
        {25000, 100, SB_THUMBTRACK, 5000, 1, 20000, 0},
        {25000, 100, SB_THUMBTRACK, 20000, 1, 10000, 0}, // at least V
        {20000, 100, SB_THUMBTRACK, 5000, 0, 20000, 0},
        {12000, 100, SB_TOP, 0, 1, 25000, 0},
        {12000, 100, SB_BOTTOM, 0, 1, 10000, 0},
        {10000, 100, SB_BOTTOM, 0, 0, 10000, 0},
    };
    for (const Case& c : cases)
    {
        GridGeometry g = Geometry(0, 50, c.top, c.step);
        const GridScroll s = GridVScroll(g, c.code, c.position, 100, 25000);
        EXPECT_EQ(c.moved, s.moved) << c.top << " code " << c.code;
        EXPECT_EQ(c.newTop, g.topValue) << c.top << " code " << c.code;
        EXPECT_EQ(c.pixels, s.scrollPixels) << c.top << " code " << c.code;
    }
}

TEST(GridMapping, TheVerticalBarIsDisabledWhenTheWholeRangeFits)
{
    GridGeometry g = Geometry(0, 50, 12000, 100);
    GridVertBar bar = GridVertBarFor(g, 300, 25000); // 30000 visible
    EXPECT_EQ(0, bar.enabled);
    // The call also writes to the geometry: with everything visible, the top moves from 12000 up
    // to the maximum.
    EXPECT_EQ(25000, g.topValue);

    g = Geometry(0, 50, 12000, 10);
    bar = GridVertBarFor(g, 300, 25000);
    EXPECT_EQ(1, bar.enabled);
    // 300 pixels at 10 show 3000, which leaves 25000 - 3000 = 22000 to scroll over. The position
    // is the distance from the maximum, 25000 - 12000.
    EXPECT_EQ(22000, bar.range);
    EXPECT_EQ(13000, bar.position);
}

// Time zoom moves by 10 between 10 and 100; value zoom steps through 1, 10, 50 and 100. Shift
// jumps straight to the end of either scale, and a zoom already at its end reports no change.
TEST(GridMapping, ZoomTable)
{
    struct Case
    {
        int zoom, step, top, button;
        bool shift;
        int changed, newZoom, newStep, newTop;
    };
    // Pane 100 pixels high.
    const Case cases[] = {
        {100, 100, 25000, GridZoomInTimeButton, false, 0, 100, 100, 25000},
        {50, 100, 25000, GridZoomInTimeButton, false, 1, 60, 100, 25000},
        {30, 100, 25000, GridZoomInTimeButton, true, 1, 100, 100, 25000},
        {30, 100, 25000, GridZoomOutTimeButton, true, 1, 10, 100, 25000},
        {10, 100, 25000, GridZoomOutTimeButton, false, 0, 10, 100, 25000},
        {20, 100, 25000, GridZoomOutTimeButton, false, 1, 10, 100, 25000},
        // In: 100 -> 50 about the middle (centre 20000, 2500 above it).
        {50, 100, 25000, GridZoomInValueButton, false, 1, 50, 50, 22500},
        {50, 50, 22500, GridZoomInValueButton, false, 1, 50, 10, 20500},
        {50, 10, 20500, GridZoomInValueButton, false, 1, 50, 1, 20050},
        {50, 1, 20000, GridZoomInValueButton, false, 0, 50, 1, 20000},
        {50, 100, 25000, GridZoomInValueButton, true, 1, 50, 1, 20050},
        // Out at the top of the range: limited to the maximum.
        {50, 50, 25000, GridZoomOutValueButton, false, 1, 50, 100, 25000},
        {50, 1, 1000, GridZoomOutValueButton, true, 1, 50, 100, 5950},
        {50, 100, 25000, GridZoomOutValueButton, false, 0, 50, 100, 25000},
        // Near zero: never below 0.
        {50, 10, 400, GridZoomOutValueButton, false, 1, 50, 50, 2400},
        {50, 50, 100, GridZoomInValueButton, false, 1, 50, 10, 0},
    };
    for (const Case& c : cases)
    {
        GridGeometry g = Geometry(0, c.zoom, c.top, c.step);
        EXPECT_EQ(c.changed, GridZoom(g, c.button, c.shift, 100, 25000)) << c.button << " " << c.step;
        EXPECT_EQ(c.newZoom, g.zoomTime) << c.button << " " << c.zoom;
        EXPECT_EQ(c.newStep, g.valuePerPixel) << c.button << " " << c.step;
        EXPECT_EQ(c.newTop, g.topValue) << c.button << " " << c.step << " " << c.top;
    }
}

TEST(GridMapping, ShiftClickMovesTheNearerEndOrGrowsTheRange)
{
    struct Case
    {
        long lo, hi, t, from, thru;
    };
    // Inside the range the distances decide: 200 is 100 from the start and 300 from the end, so
    // the start moves. An equal distance goes to the end.
    const Case cases[] = {
        {100, 500, 200, 200, 500}, // nearer the start
        {100, 500, 400, 100, 400}, // nearer the end
        {100, 500, 300, 100, 300}, // half way: the end moves
        {100, 500, 50, 50, 500},   // before: grows
        {100, 500, 900, 100, 900}, // after: grows
        {100, 500, 500, 100, 500}, // on an end: unchanged
        {300, 300, 300, 300, 300},
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so an output left unwritten shows up as a failure.
        long from = -1, thru = -1;
        ExtendTickRange(c.lo, c.hi, c.t, &from, &thru);
        EXPECT_EQ(c.from, from) << c.t;
        EXPECT_EQ(c.thru, thru) << c.t;
    }
}

TEST(GridMapping, PagingToNowRoundsDownToTheZoomPercent)
{
    // The zoom percent itself serves as the tick grid: 1975 / 50 = 39, and 39 * 50 = 1950. A Now
    // below one grid step gives 0.
    EXPECT_EQ(1950, GridPageLeftForNow(1975, 50));
    EXPECT_EQ(1970, GridPageLeftForNow(1975, 10));
    EXPECT_EQ(0, GridPageLeftForNow(99, 100));
}

TEST(GridMapping, OnlyTheSavedZoomSetsAreAccepted)
{
    // The loop runs past both ends so that -10, 0 and 110, multiples of ten outside the range, are
    // seen to be refused.
    for (int z = -10; z <= 110; ++z)
        EXPECT_EQ(z >= 10 && z <= 100 && z % 10 == 0, IsGridZoomTime(z)) << z;
    // Only the four steps of the value zoom pass; zero, negative numbers and everything between
    // the steps are refused.
    for (int v = -1; v <= 101; ++v)
        EXPECT_EQ(v == 1 || v == 10 || v == 50 || v == 100, IsGridValuePerPixel(v)) << v;
}

} // namespace
