// The arithmetic of the piano roll's controller pane, free of windows: the
// row of a value, the rows a value's bar covers and the pane's vertical
// scrolling over the kind's value range. Tested as plain tables.
#pragma once

struct ValueGeometry
{
    int topValue = 127; // the value at the pane's top row
    int scale = 1;      // values per pixel row: 1, or 128 for 14-bit kinds
    int maxValue = 127; // 127, or 16383 for 14-bit kinds
    int paneHeight = 0; // the pane's client height

    // (top - v) / scale, truncating.
    int ValueToY(int value) const;
    // The values the pane shows at once.
    int Span() const { return scale * paneHeight; }
};

// The rows a value's bar covers, bottom exclusive: from the value's row to
// the row below value 0; for the pitch wheel between the value's row and
// the centre (8192) row.
struct ValueBarRows
{
    int top = 0;
    int bottom = 0;
};
ValueBarRows ValueBarRowsFor(const ValueGeometry& g, int value, bool wheel);

// Scroll-bar codes as Windows numbers them: 0 line up, 1 line down, 2 page
// up, 3 page down, 5 thumb track (position counts down from the maximum),
// 6 top, 7 bottom. Changes topValue; 1 when it moved.
int ValueScroll(ValueGeometry& g, int code, int position);

// The pane's scroll bar: range 0..rangeEnd, position max - top; disabled
// (and the top back at the maximum) when the whole range fits.
struct ValueScrollBar
{
    int enabled = 0;
    int rangeEnd = 0;
    int position = 0;
};
ValueScrollBar ValueScrollBarFor(ValueGeometry& g);
