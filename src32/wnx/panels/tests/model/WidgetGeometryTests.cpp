// The dial of a knob, the track of a slider and the tiling grid, by tables.
#include <gtest/gtest.h>

#include <cstring>

#include "src32/wnx/panels/bitmaps/SharedBitmap.h"
#include "src32/wnx/panels/widgets/WidgetGeometry.h"

namespace {

struct KnobCase
{
    int low, high, dx, dy, expected;
};

class KnobGeometry : public ::testing::TestWithParam<KnobCase>
{
};

TEST_P(KnobGeometry, APointerDirectionGivesItsValue)
{
    const KnobCase& c = GetParam();
    EXPECT_EQ(c.expected, KnobValueOfPoint(c.low, c.high, 50, 50, 50 + c.dx, 50 + c.dy));
}

INSTANTIATE_TEST_SUITE_P(Directions, KnobGeometry,
                         ::testing::Values(KnobCase{0, 127, -20, 0, 21},    // left
                                           KnobCase{0, 127, 0, -20, 63},    // up
                                           KnobCase{0, 127, 20, 0, 105},    // right
                                           KnobCase{0, 127, 0, 20, 127},    // straight down: the high end
                                           KnobCase{0, 127, -4, 20, 0},     // 100 degrees: the low end
                                           KnobCase{0, 127, 0, 0, 127},     // the centre counts as 45 degrees
                                           KnobCase{127, 0, 0, -20, 64}));  // a reversed range

TEST(SliderGeometry, AWideFaceRunsAcrossWithAThirteenPixelThumb)
{
    const SliderTrack s = LayoutSliderTrack(PanelRect{10, 20, 210, 60}, 0, 0);
    EXPECT_TRUE(s.horizontal);
    EXPECT_EQ(13, s.thickness);
    EXPECT_EQ(17, s.track.left);
    EXPECT_EQ(203, s.track.right);
    EXPECT_EQ(20 + 19, s.track.top);
    EXPECT_EQ(4, s.track.bottom - s.track.top);
}

TEST(SliderGeometry, AFineRangeGivesOneValuePerPixelOnlyWhereTheRoundingMeetsThePixel)
{
    const SliderTrack s = LayoutSliderTrack(PanelRect{0, 0, 20, 114}, 0, 0);
    ASSERT_FALSE(s.horizontal);
    ASSERT_EQ(100, s.track.bottom - s.track.top);
    // Every value of 0..16383 maps to a pixel; the pixel of a value and the
    // value of a pixel round-trip at the ends.
    EXPECT_EQ(s.track.bottom, SliderPositionOfValue(s, 0, 16383, 0));
    EXPECT_EQ(s.track.top, SliderPositionOfValue(s, 0, 16383, 16383));
    EXPECT_EQ(16383, SliderValueOfCoordinate(s, 0, 16383, s.track.top));
    // Range 0..7: neighbouring values lie many pixels apart.
    EXPECT_NE(SliderPositionOfValue(s, 0, 7, 3), SliderPositionOfValue(s, 0, 7, 4));
    EXPECT_EQ(0, SliderValueOfCoordinate(s, 5, 5, 40) - 5);
}

TEST(SliderGeometry, MulDivRoundsHalfAwayFromZeroAndRefusesZero)
{
    EXPECT_EQ(3, PanelMulDiv(5, 1, 2));
    EXPECT_EQ(-3, PanelMulDiv(-5, 1, 2));
    EXPECT_EQ(-1, PanelMulDiv(5, 1, 0));
    EXPECT_EQ(100, PanelMulDiv(100, 127, 127));
}

TEST(SharedBitmapTiling, TilesStartOnTheGridThroughTheOrigin)
{
    EXPECT_EQ(32, SharedBitmapTileStart(35, 0, 16));
    EXPECT_EQ(35, SharedBitmapTileStart(35, 35, 16));
    EXPECT_EQ(20, SharedBitmapTileStart(20, 3, 17));
    EXPECT_EQ(3, SharedBitmapTileStart(19, 3, 17));
}

} // namespace
