/*
 * Draws the inverting drag frame and the solid black rectangle for screens, printers and plotters.
 * DrawBlackRect orders the edges with NormalBlackRect and then goes by the device's technology:
 * whatever is not a raster display is left to drawOnPrinter, which picks the pattern escape, a
 * filled Rectangle or PatBlt. No state is kept between calls, so a caller removes a drag frame by
 * repeating DrawXorRect with the same numbers.
 */
#include "src32/wnx/shell/wndbase/DrawHelpers.h"

#include <utility>

namespace {

// The printer escape for a pattern-filled rectangle and its argument.
const int kDrawPatternRect = 4096;
#pragma pack(push, 1)
// Goes to the driver byte for byte, so the field order and the packing must not change.
struct PatternRect
{
    POINT position;
    POINT size;
    WORD style; // 0: black
    WORD pattern;
};
#pragma pack(pop)

// 10 and 4 become 4 and 10; 7 and 7 become 7 and 8, so the extent is at least one unit.
void normalise(int* low, int* high)
{
    if (*high < *low)
        std::swap(*low, *high);
    else if (*high == *low)
        ++*high;
}

bool escapeSupported(HDC dc, int escape)
{
    return ::Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0;
}

void drawOnPrinter(HDC dc, const RECT& r)
{
    // The pattern rectangle belongs to the page-description languages of
    // raster printers; a PostScript driver may report it and draw nothing
    // (Wine's does), so PostScript printers get an ordinary fill.
    const int kPostScriptPassThrough = 4115;
    if (escapeSupported(dc, kDrawPatternRect) && !escapeSupported(dc, kPostScriptPassThrough))
    {
        POINT origin = {};
        ::GetWindowOrgEx(dc, &origin);
        // The position is passed relative to the window origin: a left edge of 120 with an origin
        // of 100 becomes 20.
        PatternRect pattern = {{r.left - origin.x, r.top - origin.y}, {r.right - r.left, r.bottom - r.top}, 0, 0};
        ::Escape(dc, kDrawPatternRect, sizeof pattern, reinterpret_cast<LPCSTR>(&pattern), nullptr);
        return;
    }
    if (::GetDeviceCaps(dc, TECHNOLOGY) == DT_PLOTTER)
    {
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        return;
    }
    ::PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, BLACKNESS);
}

// In a scaled mapping mode a thin rectangle could round to no pixel at all.
RECT atLeastOnePixel(HDC dc, RECT r)
{
    // The test is made in device units, where one unit is one pixel: if both x values map to 40,
    // the right one becomes 41 before the way back to logical units.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ::LPtoDP(dc, corners, 2);
    if (corners[1].x - corners[0].x < 1)
        corners[1].x = corners[0].x + 1;
    if (corners[1].y - corners[0].y < 1)
        corners[1].y = corners[0].y + 1;
    ::DPtoLP(dc, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

} // namespace

RECT NormalBlackRect(int left, int top, int right, int bottom)
{
    normalise(&left, &right);
    normalise(&top, &bottom);
    return {left, top, right, bottom};
}

void DrawXorRect(HDC dc, int left, int top, int width, int height)
{
    HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    // R2_NOT inverts the pixels under the pen whatever its colour, which is why a second drawing
    // restores them; the hollow brush leaves the inside alone.
    const int oldRop = ::SetROP2(dc, R2_NOT);
    ::Rectangle(dc, left, top, left + width + 1, top + height + 1);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

void DrawBlackRect(HDC dc, int left, int top, int right, int bottom)
{
    RECT r = NormalBlackRect(left, top, right, bottom);
    if (::GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY)
    {
        drawOnPrinter(dc, r);
        return;
    }
    // In MM_TEXT a logical unit is a pixel, so the growth in NormalBlackRect is enough there.
    if (::GetMapMode(dc) != MM_TEXT)
        r = atLeastOnePixel(dc, r);
    ::PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, BLACKNESS);
}
