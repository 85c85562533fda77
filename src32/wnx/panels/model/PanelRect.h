// A rectangle in panel coordinates, laid out as a Win32 RECT (left, top,
// right, bottom as 32-bit integers), so that records store it byte for byte.
#pragma once

#include <cstdint>

struct PanelRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A colour as a COLORREF: red in the low byte, then green, then blue.
using PanelColour = uint32_t;

inline PanelColour PanelRgb(int r, int g, int b)
{
    return static_cast<PanelColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Rectangles come from files: their arithmetic is done in 64 bits and cut
// back to the 32-bit range, so that no stored value can overflow it.
inline int32_t PanelClamp32(int64_t value)
{
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

inline int32_t PanelSpan(int32_t from, int32_t to)
{
    return PanelClamp32(static_cast<int64_t>(to) - from);
}

// A coordinate moved by a distance, cut back to the 32-bit range.
inline int32_t PanelOffset(int32_t value, int64_t distance)
{
    return PanelClamp32(static_cast<int64_t>(value) + distance);
}

// The point halfway from one coordinate to another, rounded toward the first.
inline int32_t PanelMiddle(int32_t from, int32_t to)
{
    return PanelClamp32(static_cast<int64_t>(from) + (static_cast<int64_t>(to) - from) / 2);
}

// The graphics system draws only within about 2^27 pixels of the origin.
// Rectangles handed to drawing are cut to that range, so that the drawing's
// own small insets, halves and widths cannot overflow whatever a file held.
constexpr int32_t kPanelDrawLimit = 1 << 27;

inline int32_t PanelDrawable(int32_t value)
{
    return value < -kPanelDrawLimit ? -kPanelDrawLimit : value > kPanelDrawLimit ? kPanelDrawLimit : value;
}

inline PanelRect PanelDrawable(const PanelRect& r)
{
    return {PanelDrawable(r.left), PanelDrawable(r.top), PanelDrawable(r.right), PanelDrawable(r.bottom)};
}

// A rectangle grown by d at its right and bottom edges (a drop shadow, the
// pixel beyond an outline).
inline PanelRect PanelGrownBy(const PanelRect& r, int32_t d)
{
    return {r.left, r.top, PanelOffset(r.right, d), PanelOffset(r.bottom, d)};
}

// a + b * c / d, cut to 32 bits (the product is formed before the division,
// which truncates toward zero; a divisor of 0 gives a).
inline int32_t PanelScale(int64_t a, int64_t b, int64_t c, int64_t d)
{
    if (d == 0)
        return PanelClamp32(a);
    // Values come from files: differences of two of them reach 2^32, and
    // a product of two such differences leaves 64 bits; it is then formed in
    // extended precision, where it cannot overflow.
    int64_t product = 0;
    if (__builtin_mul_overflow(b, c, &product))
    {
        // Far beyond the 32-bit range, well inside 64 bits.
        const long double bound = 1099511627776.0L;
        const long double q = static_cast<long double>(b) * c / d;
        return PanelClamp32(a + static_cast<int64_t>(q < -bound ? -bound : q > bound ? bound : q));
    }
    return PanelClamp32(a + product / d);
}
