// The arithmetic of the grid view, free of windows: the mapping between
// pane pixels and (tick, value), horizontal and vertical scrolling, the two
// zooms and paging to follow Now. The view keeps one GridGeometry and asks
// these functions what to do; they are tested as plain tables.
#pragma once

class CMeterMap;

struct GridGeometry
{
    long tickLeft = 0;      // tick at the left edge of the graph and ruler
    int zoomTime = 50;      // percent: 10 to 100 in steps of 10
    int topValue = 25000;   // value at pixel row 0
    int valuePerPixel = 100; // 1, 10, 50 or 100
    int ppq = 480;          // ticks per quarter note as the view knows it

    // x = (t - left) * 120 / ppq * zoom / 100, each division truncating; a
    // result above 32766 is 32767; left of the edge x is negative.
    int TickToX(long tick) const;
    long XToTick(int x) const;
    int ValueToY(int value) const;
    int YToValue(int y) const;
};

// What a horizontal scroll did. moved 0: nothing changed. Otherwise the
// pane's pixels move by scrollPixels (positive: to the right) when that is
// nonzero, else the whole pane is repainted.
struct GridScroll
{
    int moved = 0;
    int scrollPixels = 0;
};

// Scroll-bar codes: 0 line left/up, 1 line right/down, 2 page left/up,
// 3 page right/down, 5 thumb track, 6 to the start/top, 7 to the end/bottom.
// position is the thumb position (a measure number for the horizontal bar).
GridScroll GridHScroll(GridGeometry& geometry, int code, int position, int paneWidth, const CMeterMap& meters);
// paneHeight in pixels, maxValue the graph's largest value.
GridScroll GridVScroll(GridGeometry& geometry, int code, int position, int paneHeight, int maxValue);

// The vertical scroll bar for the geometry: disabled (and the top value set
// to the maximum) when the whole range fits; else range 0..range with the
// thumb at maxValue - top (0 means the top value is the maximum).
struct GridVertBar
{
    int enabled = 0;
    int range = 0;
    int position = 0;
};
GridVertBar GridVertBarFor(GridGeometry& geometry, int paneHeight, int maxValue);

enum GridZoomButton
{
    GridZoomOutValueButton = 0,
    GridZoomInValueButton = 1,
    GridZoomOutTimeButton = 2,
    GridZoomInTimeButton = 3
};

// The zoom buttons: 0 zoom out vertical, 1 zoom in vertical, 2 zoom out
// time, 3 zoom in time; shift jumps to the end of the scale. A vertical zoom
// keeps the value at the middle of the pane. 1 when the geometry changed.
int GridZoom(GridGeometry& geometry, int button, bool shift, int paneHeight, int maxValue);

// A Shift or Ctrl click at tick t on the range lo..hi: inside it the nearer
// end moves to t, outside it the range grows to take t in.
void ExtendTickRange(long lo, long hi, long t, long* from, long* thru);

// The left edge that brings Now into sight: Now rounded down to a multiple
// of the zoom percent.
long GridPageLeftForNow(long now, int zoomTime);

// The saved sets of the two zooms: 10..100 by 10, and 1, 10, 50, 100.
bool IsGridZoomTime(int zoomTime);
bool IsGridValuePerPixel(int valuePerPixel);
