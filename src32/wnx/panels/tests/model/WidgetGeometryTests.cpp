// The dial of a knob, the track of a slider and the tiling grid, by tables.
#include <gtest/gtest.h>

#include <cstdint>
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
                                           KnobCase{0, 127, 0, 1, 127},     // straight down, one pixel away
                                           KnobCase{0, 127, 20, 20, 127},   // 45 degrees: the high end
                                           KnobCase{0, 127, 19, 20, 127},   // just past it: the dead zone's high half
                                           KnobCase{0, 127, -20, 20, 0},    // 135 degrees: the low end
                                           KnobCase{0, 127, -1, 1000, 0},   // a hair past straight down: the low half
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

// Rectangles and values come from panel files: the arithmetic of drawing,
// hit testing and groups keeps to the 32-bit range at its ends.
constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

struct ScaleCase
{
    int64_t a, b, c, d;
    int32_t expected;
};

class PanelScaleTable : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(PanelScaleTable, FormsTheProductBeforeTheDivisionAndCutsTo32Bits)
{
    const ScaleCase& c = GetParam();
    EXPECT_EQ(c.expected, PanelScale(c.a, c.b, c.c, c.d));
}

INSTANTIATE_TEST_SUITE_P(Ends, PanelScaleTable,
                         ::testing::Values(ScaleCase{10, 7, 3, 2, 20},            // 21 / 2 truncates
                                           ScaleCase{10, -7, 3, 2, 0},            // toward zero
                                           ScaleCase{5, 100, 100, 0, 5},          // no divisor: a
                                           // Differences of stored values: the product leaves 64 bits.
                                           ScaleCase{0, 4294967295LL, 4294967295LL, 4294967295LL, kMax},
                                           ScaleCase{kMax, -4294967295LL, 4294967295LL, 4294967295LL, kMin},
                                           ScaleCase{kMin, 4294967295LL, 4294967295LL, 8589934590LL, -1}));

TEST(PanelRectArithmetic, CoordinatesMovedHalvedAndGrownStayInRange)
{
    EXPECT_EQ(kMax, PanelOffset(kMax, 5));
    EXPECT_EQ(kMin, PanelOffset(kMin, -1));
    EXPECT_EQ(7, PanelOffset(10, -3));
    EXPECT_EQ(-1, PanelMiddle(kMin, kMax));
    EXPECT_EQ(2, PanelMiddle(0, 5));
    EXPECT_EQ(3, PanelMiddle(5, 0));
    const PanelRect grown = PanelGrownBy(PanelRect{0, 0, kMax, 10}, 5);
    EXPECT_EQ(kMax, grown.right);
    EXPECT_EQ(15, grown.bottom);
    // Drawing gets the rectangle cut to what the graphics system draws.
    const PanelRect drawn = PanelDrawable(PanelRect{kMin, -5, kMax, 7});
    EXPECT_EQ(-kPanelDrawLimit, drawn.left);
    EXPECT_EQ(-5, drawn.top);
    EXPECT_EQ(kPanelDrawLimit, drawn.right);
    EXPECT_EQ(7, drawn.bottom);
}

TEST(KnobGeometryAtTheEnds, TheCentreAndTheRestingPointerOfAnyStoredFace)
{
    int cx = 0, cy = 0;
    KnobCentre(PanelRect{10, 20, 50, 61}, &cx, &cy);
    EXPECT_EQ(30, cx);
    EXPECT_EQ(40, cy);
    KnobCentre(PanelRect{kMin, kMin, kMax, kMax}, &cx, &cy);
    EXPECT_EQ(-1, cx);
    EXPECT_EQ(-1, cy);
    EXPECT_EQ(31, KnobRestingValue(64, 127));
    EXPECT_EQ(-63, KnobRestingValue(127, 0));
    EXPECT_EQ(kMax, KnobRestingValue(kMin, kMax));
    // A pointer at the far corner of the int range still has a direction.
    EXPECT_EQ(kMax, KnobValueOfPoint(kMin, kMax, kMin, kMin, kMax, kMax));
}

struct MeterCase
{
    int length, low, high, value, expected;
};

class MeterLit : public ::testing::TestWithParam<MeterCase>
{
};

TEST_P(MeterLit, TheLitPartIsTheValuesShareOfTheFace)
{
    const MeterCase& c = GetParam();
    EXPECT_EQ(c.expected, MeterLitLength(c.length, c.low, c.high, c.value));
}

INSTANTIATE_TEST_SUITE_P(Ranges, MeterLit,
                         ::testing::Values(MeterCase{101, 0, 100, 50, 50}, MeterCase{101, 0, 127, 127, 100},
                                           MeterCase{11, 0, 3, 1, 3},          // 10/3 rounds to 3
                                           MeterCase{11, 0, 4, 1, 3},          // 2.5 rounds away from zero
                                           MeterCase{101, 100, 0, 25, 75},     // a reversed range
                                           MeterCase{101, 7, 7, 7, 0},         // no range
                                           MeterCase{101, kMin, kMax, 0, 50},  // the whole int range
                                           MeterCase{101, kMin, kMax, kMax, 100},
                                           MeterCase{kMax, kMin, kMax, kMax, 1 << 30}));

TEST(SharedBitmapTiling, TilesStartOnTheGridThroughTheOrigin)
{
    EXPECT_EQ(32, SharedBitmapTileStart(35, 0, 16));
    EXPECT_EQ(35, SharedBitmapTileStart(35, 35, 16));
    EXPECT_EQ(20, SharedBitmapTileStart(20, 3, 17));
    EXPECT_EQ(3, SharedBitmapTileStart(19, 3, 17));
}

} // namespace
