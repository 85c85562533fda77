/*
 * Does the grid view's arithmetic on a GridGeometry that the caller owns. The const members map
 * ticks to x and values to y, while the scroll, scroll bar and zoom functions change the geometry
 * in place and tell the caller what changed. Tick conversions, including those for scroll
 * distances, go through two local helpers that work in 64 bits and are narrowed afterwards. Line
 * scrolls report a pixel distance so the pane can be shifted; larger jumps leave it 0, which asks
 * for a full repaint.
 */
#include "src32/wnx/views/track/grid/GridMapping.h"

#include <algorithm>

#include "seqeng/model/maps/MeterMap.h"

namespace {

// Pixel distances above this are drawn at 32767, just outside any pane.
const long long kMaxX = 32766;

int gridMappingClampX(long long x)
{
    return x > kMaxX ? 32767 : static_cast<int>(x);
}

// The pixels a span of ticks covers at the geometry's zoom.
long long gridMappingTicksToPixels(const GridGeometry& g, long long ticks)
{
    // The order of the divisions matters: at ppq 480 and zoom 50, 7 ticks give 840 / 480 = 1, then
    // 50 / 100 = 0 pixels.
    return ticks * 120 / g.ppq * g.zoomTime / 100;
}

// The ticks a span of pixels covers.
long gridMappingPixelsToTicks(const GridGeometry& g, long long pixels)
{
    // Truncation makes this an inexact inverse: at zoom 70 and ppq 480, 3 pixels give 300 / 70 =
    // 4, then 16 ticks, and 16 ticks map back to 2 pixels.
    return static_cast<long>(pixels * 100 / g.zoomTime * g.ppq / 120);
}

} // namespace

int GridGeometry::TickToX(long tick) const
{
    return gridMappingClampX(gridMappingTicksToPixels(*this, static_cast<long long>(tick) - tickLeft));
}

long GridGeometry::XToTick(int x) const
{
    return tickLeft + gridMappingPixelsToTicks(*this, x);
}

int GridGeometry::ValueToY(int value) const
{
    return (topValue - value) / valuePerPixel;
}

int GridGeometry::YToValue(int y) const
{
    return topValue - y * valuePerPixel;
}

GridScroll GridHScroll(GridGeometry& g, int code, int position, int paneWidth, const CMeterMap& meters)
{
    GridScroll result;
    // A step left is one quarter note, cut to what remains before tick 0: with tickLeft 100 and
    // ppq 480 it is 100.
    const long q = std::min<long>(g.tickLeft, g.ppq);
    // A page is three quarters of the pane, so a quarter of the old picture stays in sight.
    const long page = gridMappingPixelsToTicks(g, static_cast<long long>(paneWidth) * 3 / 4);
    switch (code)
    {
    case 0:
        if (q == 0)
            return result;
        g.tickLeft -= q;
        result.scrollPixels = gridMappingClampX(gridMappingTicksToPixels(g, q));
        break;
    case 1:
        g.tickLeft += g.ppq;
        // Negative because the picture moves left when the view advances.
        result.scrollPixels = -gridMappingClampX(gridMappingTicksToPixels(g, g.ppq));
        break;
    case 2:
        if (g.tickLeft == 0)
            return result;
        g.tickLeft = page >= g.tickLeft ? 0 : g.tickLeft - page;
        break;
    case 3:
        g.tickLeft += page;
        break;
    case 5:
        g.tickLeft = meters.Mbt2Tick(position, 1, 0);
        break;
    case 6:
        if (g.tickLeft == 0)
            return result;
        g.tickLeft = 0;
        break;
    case 7:
        g.tickLeft += gridMappingPixelsToTicks(g, paneWidth);
        break;
    default:
        return result;
    }
    result.moved = 1;
    return result;
}

GridScroll GridVScroll(GridGeometry& g, int code, int position, int paneHeight, int maxValue)
{
    GridScroll result;
    const int u = g.valuePerPixel;
    // The span of values the pane shows; top - visible is the value at its lower edge.
    const int visible = u * paneHeight;
    int& top = g.topValue;
    auto toTop = [&] {
        if (top >= maxValue)
            return false;
        top = maxValue;
        return true;
    };
    auto toBottom = [&] {
        if (top <= visible)
            return false;
        // A top equal to visible puts value 0 at the lower edge; a range smaller than the pane
        // keeps the maximum on top instead.
        top = std::min(maxValue, visible);
        return true;
    };
    bool changed = false;
    switch (code)
    {
    case 0:
        if ((changed = top < maxValue - u))
        {
            top += u;
            // One line is one valuePerPixel, which is exactly one pixel row, so the picture can be
            // shifted rather than redrawn.
            result.scrollPixels = 1;
        }
        break;
    case 1:
        if ((changed = top > u + visible))
        {
            top -= u;
            result.scrollPixels = -1;
        }
        break;
    case 2:
        if (top + visible < maxValue)
        {
            top += visible;
            changed = true;
        }
        else
        {
            changed = toTop();
        }
        break;
    case 3:
        // Requiring two panes' worth leaves top at visible or more after the step, so the lower
        // edge does not pass below 0.
        if (top >= 2 * visible)
        {
            top -= visible;
            changed = true;
        }
        else
        {
            changed = toBottom();
        }
        break;
    case 5:
        if ((changed = maxValue - position != top))
            top = std::max(maxValue - position, visible);
        break;
    case 6:
        changed = toTop();
        break;
    case 7:
        changed = toBottom();
        break;
    default:
        break;
    }
    result.moved = changed ? 1 : 0;
    if (!changed)
        result.scrollPixels = 0;
    return result;
}

GridVertBar GridVertBarFor(GridGeometry& g, int paneHeight, int maxValue)
{
    GridVertBar bar;
    bar.range = std::max(0, maxValue - g.valuePerPixel * paneHeight);
    if (bar.range == 0)
    {
        g.topValue = maxValue;
        return bar;
    }
    bar.enabled = 1;
    // The thumb runs opposite to the values: with maxValue 25000 and top 20000 it stands at 5000.
    bar.position = std::max(0, maxValue - g.topValue);
    return bar;
}

int GridZoom(GridGeometry& g, int button, bool shift, int paneHeight, int maxValue)
{
    switch (button)
    {
    case 3:
        if (!shift && g.zoomTime + 10 <= 100)
            g.zoomTime += 10;
        else if (shift && g.zoomTime < 100)
            g.zoomTime = 100;
        else
            return 0;
        return 1;
    case 2:
        if (!shift && g.zoomTime - 10 >= 10)
            g.zoomTime -= 10;
        else if (shift && g.zoomTime > 10)
            g.zoomTime = 10;
        else
            return 0;
        return 1;
    case 0:
    case 1:
    {
        const int old = g.valuePerPixel;
        int next = old;
        // Steps down the scale 100, 50, 10, 1; the branch for button 0 climbs the same scale.
        if (button == 1 && old > 1)
            next = shift ? 1 : old == 100 ? 50 : old == 50 ? 10 : 1;
        else if (button == 0 && old < 100)
            next = shift ? 100 : old == 1 ? 10 : old == 10 ? 50 : 100;
        if (next == old)
            return 0;
        // With top 25000, 100 per pixel and 200 rows the centre is 15000; going to 50 per pixel
        // makes the top 15000 + 5000 = 20000. Clamping the top to maxValue or 0 can shift the
        // centre.
        const int centre = g.topValue - old * paneHeight / 2;
        g.valuePerPixel = next;
        g.topValue = std::min(centre + next * paneHeight / 2, maxValue);
        if (g.topValue <= 0)
            g.topValue = 0;
        return 1;
    }
    default:
        return 0;
    }
}

void ExtendTickRange(long lo, long hi, long t, long* from, long* thru)
{
    // Expects lo <= hi. For 100..200 a click at 130 gives 130..200, and one at 150, equally far
    // from both ends, gives 100..150. A click exactly on an end falls through and leaves the range
    // as it was.
    if (lo < t && t < hi)
    {
        const bool nearerLo = t - lo < hi - t;
        *from = nearerLo ? t : lo;
        *thru = nearerLo ? hi : t;
        return;
    }
    *from = std::min(lo, t);
    *thru = std::max(hi, t);
}

long GridPageLeftForNow(long now, int zoomTime)
{
    // Now 1234 at zoom 50 gives 1200.
    return now / zoomTime * zoomTime;
}

bool IsGridZoomTime(int zoomTime)
{
    return zoomTime >= 10 && zoomTime <= 100 && zoomTime % 10 == 0;
}

bool IsGridValuePerPixel(int valuePerPixel)
{
    return valuePerPixel == 1 || valuePerPixel == 10 || valuePerPixel == 50 || valuePerPixel == 100;
}
