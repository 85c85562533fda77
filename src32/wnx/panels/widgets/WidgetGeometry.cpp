#include "src32/wnx/panels/widgets/WidgetGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int PanelMulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t half = denominator / 2;
    if (half < 0)
        half = -half;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t magnitude = (product < 0 ? -product : product);
    const int64_t divisor = denominator < 0 ? -static_cast<int64_t>(denominator) : denominator;
    int64_t result = (magnitude + half) / divisor;
    if (negative)
        result = -result;
    if (result > INT32_MAX || result < INT32_MIN)
        return -1;
    return static_cast<int>(result);
}

int KnobValueOfPoint(int low, int high, int cx, int cy, int x, int y)
{
    int64_t dx = int64_t(x) - cx;
    int64_t dy = int64_t(y) - cy;
    if (dx == 0 && dy == 0)
        dx = dy = 1;
    const double radians = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    double g = radians * 57.295827908797776;
    // The bottom is dead: each half belongs to the nearer end of the sweep.
    // The zone is judged on the point itself, in integers, so that straight
    // down (90 degrees) belongs to the high end although the dial's constant
    // makes it a hair more, and so that no build's rounding of the angle
    // moves a point across a zone's edge. With y growing downwards, (45, 90]
    // degrees is below the diagonal on the right, (90, 135) on the left.
    if (dy > 0 && dx >= 0 && dy > dx)
        g = 45;
    else if (dy > 0 && dx < 0 && dy > -dx)
        g = 135;
    double m = g - 135;
    if (m < 0)
        m += 360;
    const double span = static_cast<double>(high) - low;
    return PanelClamp32(int64_t(low) + static_cast<int64_t>(std::trunc(span * m / 270)));
}

void KnobCentre(const PanelRect& face, int* cx, int* cy)
{
    *cx = PanelMiddle(face.left, face.right);
    *cy = PanelMiddle(face.top, face.bottom);
}

int KnobRestingValue(int low, int high)
{
    return PanelClamp32((static_cast<int64_t>(high) - low) / 2);
}

void KnobPointerTip(int low, int high, int value, int cx, int cy, int r, int* x, int* y)
{
    const double range = high == low ? 1.0 : static_cast<double>(high) - low;
    // The sweep's constants are the dial's own, not exact multiples of pi.
    const double a = (static_cast<double>(value) - low) * 4.71 / range + 2.36;
    const double reach = static_cast<double>(r) - 2;
    *x = PanelClamp32(int64_t(cx) + static_cast<int64_t>(std::trunc(std::cos(a) * reach)));
    *y = PanelClamp32(int64_t(cy) + static_cast<int64_t>(std::trunc(std::sin(a) * reach)));
}

SliderTrack LayoutSliderTrack(const PanelRect& face, int pictureWidth, int pictureHeight)
{
    SliderTrack s;
    s.face = face;
    // A face read from a file may span the whole int range: work in 64 bits and clamp.
    const int64_t fw = static_cast<int64_t>(face.right) - face.left;
    const int64_t fh = static_cast<int64_t>(face.bottom) - face.top;
    s.horizontal = fh < fw;
    int64_t t;
    if (pictureWidth > 0 && pictureHeight > 0)
        t = s.horizontal ? std::min(fh * pictureWidth / pictureHeight, fw - 1)
                         : std::min(fw * pictureHeight / pictureWidth, fh - 1);
    else
        t = s.horizontal ? std::min<int64_t>(fw - 1, 13) : std::min<int64_t>(fh - 1, 13);
    s.thickness = PanelClamp32(t);
    if (s.horizontal)
    {
        const int32_t top = PanelClamp32(face.top + (fh - 3) / 2 + 1);
        s.track = {PanelClamp32(face.left + (t + 2) / 2), top, PanelClamp32(face.right - (t + 2) / 2),
                   PanelClamp32(int64_t(top) + 4)};
    }
    else
    {
        const int32_t left = PanelClamp32(face.left + (fw - 3) / 2 + 1);
        s.track = {left, PanelClamp32(face.top + (t + 2) / 2), PanelClamp32(int64_t(left) + 4),
                   PanelClamp32(face.bottom - (t + 2) / 2)};
    }
    return s;
}

int SliderPositionOfValue(const SliderTrack& s, int low, int high, int value)
{
    if (s.horizontal)
        return PanelClamp32(int64_t(s.track.left) +
                            PanelMulDiv(PanelSpan(low, value), PanelSpan(s.track.left, s.track.right), PanelSpan(low, high)));
    return PanelClamp32(int64_t(s.track.bottom) -
                        PanelMulDiv(PanelSpan(low, value), PanelSpan(s.track.top, s.track.bottom), PanelSpan(low, high)));
}

int SliderValueOfCoordinate(const SliderTrack& s, int low, int high, int c)
{
    if (s.horizontal)
    {
        const int width = PanelSpan(s.track.left, s.track.right);
        return width > 0 ? PanelClamp32(int64_t(low) + PanelMulDiv(PanelSpan(s.track.left, c), PanelSpan(low, high), width))
                         : low;
    }
    const int height = PanelSpan(s.track.top, s.track.bottom);
    return height > 0 ? PanelClamp32(int64_t(low) + PanelMulDiv(PanelSpan(c, s.track.bottom), PanelSpan(low, high), height))
                      : low;
}

int MeterLitLength(int length, int low, int high, int value)
{
    // In 64 bits, rounding half away from zero like PanelMulDiv: the range
    // of a stored meter may span the whole int range.
    const int64_t limit = int64_t(1) << 30;
    const int64_t extent = std::min(std::max(int64_t(length) - 1, -limit), limit);
    const int64_t range = high == low ? 1 : int64_t(high) - low;
    const int64_t product = extent * (int64_t(value) - low);
    const int64_t divisor = range < 0 ? -range : range;
    const int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    return PanelClamp32((product < 0) != (range < 0) ? -magnitude : magnitude);
}
