// The controller pane's arithmetic as tables: value rows, the rows of a
// bar (the pitch wheel's from its centre), the pane's vertical scrolling
// and its scroll bar.
#include <gtest/gtest.h>

#include "src32/wnx/views/pianoroll/ValueGeometry.h"

namespace {

ValueGeometry axis(int top, bool wide, int height)
{
    ValueGeometry g;
    g.topValue = top;
    g.scale = wide ? 128 : 1;
    g.maxValue = wide ? 16383 : 127;
    g.paneHeight = height;
    return g;
}

TEST(ValueGeometry, BarRowsStandOnZeroAndTheWheelOnItsCentre)
{
    struct Case
    {
        int top;
        bool wide, wheel;
        int value, rowTop, rowBottom;
    };
    const Case cases[] = {
        {127, false, false, 100, 27, 128},    // down to the row of value 0, inclusive
        {127, false, false, 0, 127, 128},
        {100, false, false, 64, 36, 101},     // scrolled: the rows move with the top
        {16383, true, false, 8192, 63, 128},  // an RPN value
        {16383, true, true, 8192, 63, 64},    // the wheel's centre: one pixel
        {16383, true, true, 16383, 0, 64},    // from the top to the centre
        {16383, true, true, 0, 63, 128},      // from the centre to the bottom
    };
    for (const Case& c : cases)
    {
        const ValueBarRows rows = ValueBarRowsFor(axis(c.top, c.wide, 132), c.value, c.wheel);
        EXPECT_EQ(c.rowTop, rows.top) << c.top << " " << c.value << " " << c.wheel;
        EXPECT_EQ(c.rowBottom, rows.bottom) << c.top << " " << c.value << " " << c.wheel;
    }
}

TEST(ValueGeometry, ScrollCodes)
{
    struct Case
    {
        int top;
        bool wide;
        int height, code, position, moved, newTop;
    };
    const Case cases[] = {
        {127, false, 64, 0, 0, 0, 127},     // line up at the top: nothing
        {100, false, 64, 0, 0, 1, 101},
        {126, false, 64, 2, 0, 1, 127},     // page up stops at the top
        {20, false, 64, 2, 0, 1, 84},
        {64, false, 64, 1, 0, 0, 64},       // line down at the bottom: nothing
        {65, false, 64, 1, 0, 1, 64},
        {127, false, 64, 3, 0, 1, 64},      // page down with less than a page left: the bottom
        {127, false, 30, 3, 0, 1, 97},
        {127, false, 64, 5, 63, 1, 64},     // thumb at the end of the range
        {127, false, 64, 5, 0, 0, 127},     // thumb where it is
        {127, false, 64, 5, 100, 1, 64},    // a position past the range stops at the bottom
        {70, false, 64, 6, 0, 1, 127},
        {127, false, 64, 7, 0, 1, 64},
        {16383, true, 64, 1, 0, 1, 16255},  // 14 bits: one row is 128 values
        {16255, true, 64, 0, 0, 1, 16383},
        {16300, true, 64, 0, 0, 1, 16383},  // never above the maximum
        {127, false, 64, 4, 0, 0, 127},     // thumb position and end scroll do nothing
        {127, false, 64, 8, 0, 0, 127},
    };
    for (const Case& c : cases)
    {
        ValueGeometry g = axis(c.top, c.wide, c.height);
        EXPECT_EQ(c.moved, ValueScroll(g, c.code, c.position)) << c.top << " code " << c.code;
        EXPECT_EQ(c.newTop, g.topValue) << c.top << " code " << c.code;
    }
}

TEST(ValueGeometry, TheScrollBarIsOffWhenTheWholeRangeFits)
{
    ValueGeometry open = axis(100, false, 132);
    ValueScrollBar bar = ValueScrollBarFor(open);
    EXPECT_EQ(0, bar.enabled);
    EXPECT_EQ(127, open.topValue);

    ValueGeometry half = axis(127, false, 64);
    bar = ValueScrollBarFor(half);
    EXPECT_EQ(1, bar.enabled);
    EXPECT_EQ(63, bar.rangeEnd);
    EXPECT_EQ(0, bar.position);
    half.topValue = 64;
    EXPECT_EQ(63, ValueScrollBarFor(half).position);

    ValueGeometry wheel = axis(16383, true, 100);
    bar = ValueScrollBarFor(wheel);
    EXPECT_EQ(1, bar.enabled);
    EXPECT_EQ(16383 - 12800, bar.rangeEnd);
}

} // namespace
