/*
 * Turns controller values into pixel rows and scrolls the range the pane shows. Rows count
 * downwards from topValue, which ValueToY and ValueBarRowsFor read and ValueScroll and
 * ValueScrollBarFor may change, so rows worked out before a scroll no longer fit after it.
 */
#include "src32/wnx/views/pianoroll/ValueGeometry.h"

#include <algorithm>

namespace {

const int kValueGeometryWheelCentre = 8192;

} // namespace

int ValueGeometry::ValueToY(int value) const
{
    // Truncation puts each run of scale values on one row: with top 16383 and scale 128, value
    // 8192 gives 8191 / 128, row 63.
    return (topValue - value) / std::max(scale, 1);
}

ValueBarRows ValueBarRowsFor(const ValueGeometry& g, int value, bool wheel)
{
    ValueBarRows rows;
    if (wheel)
    {
        const int a = g.ValueToY(value), centre = g.ValueToY(kValueGeometryWheelCentre);
        rows.top = value >= kValueGeometryWheelCentre ? a : centre;
        // The added 1 makes the bottom exclusive, so a bar at the centre value still covers one
        // row.
        rows.bottom = (value >= kValueGeometryWheelCentre ? centre : a) + 1;
    }
    else
    {
        rows.top = g.ValueToY(value);
        rows.bottom = g.ValueToY(0) + 1;
    }
    return rows;
}

int ValueScroll(ValueGeometry& g, int code, int position)
{
    const int span = g.Span(), max = g.maxValue;
    int top = g.topValue;
    switch (code)
    {
    case 0: // line up
        if (top >= max)
            return 0;
        top = std::min(top + g.scale, max);
        break;
    case 1: // line down
        if (top <= span)
            return 0;
        top -= g.scale;
        break;
    case 2: // page up
        if (top + span < max)
            top += span;
        else if (top < max)
            top = max;
        else
            return 0;
        break;
    case 3: // page down
        // A full page down is taken only when it leaves top at span or above; otherwise top stops
        // at span, where value 0 lies just below the pane.
        if (top >= 2 * span)
            top -= span;
        else if (top > span)
            top = max <= span ? max : span;
        else
            return 0;
        break;
    case 5: // thumb track
        if (max - position == top)
            return 0;
        top = std::max(max - position, span);
        break;
    case 6: // top
        if (top >= max)
            return 0;
        top = max;
        break;
    case 7: // bottom
        if (top <= span)
            return 0;
        top = max <= span ? max : span;
        break;
    default: return 0;
    }
    if (top == g.topValue)
        return 0;
    g.topValue = top;
    return 1;
}

ValueScrollBar ValueScrollBarFor(ValueGeometry& g)
{
    ValueScrollBar bar;
    const int range = std::max(g.maxValue - g.Span(), 0);
    if (range > 0)
    {
        bar.enabled = 1;
        bar.rangeEnd = range;
        bar.position = std::max(g.maxValue - g.topValue, 0);
    }
    else
        g.topValue = g.maxValue;
    return bar;
}
