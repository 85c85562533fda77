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
