/*
 * Maps ticks and tracks to pixels in the clips pane and back, using one ratio, zoomTime / ppq. X
 * and T count from tLeft while AbsX and Ticks leave it out, and ClipRect builds its box from X,
 * RightTime and RowTop. A ppq, zoom or row height of zero or less counts as 1 where it divides.
 */
#include "src32/wnx/views/track/clips/ClipsGeometry.h"

#include "util/module/MulDiv32.h"

namespace {

int SafePPQ(int ppq)
{
    return ppq > 0 ? ppq : 1;
}

int SafeZoom(int zoom)
{
    return zoom > 0 ? zoom : 1;
}

} // namespace

long ClipsGeometry::X(long t) const
{
    return MulDiv32(t - tLeft, SafeZoom(zoomTime), SafePPQ(ppq));
}

long ClipsGeometry::T(long x) const
{
    return MulDiv32(x, SafePPQ(ppq), SafeZoom(zoomTime)) + tLeft;
}

long ClipsGeometry::AbsX(long t) const
{
    return MulDiv32(t, SafeZoom(zoomTime), SafePPQ(ppq));
}

long ClipsGeometry::Ticks(long px) const
{
    return MulDiv32(px, SafePPQ(ppq), SafeZoom(zoomTime));
}

long ClipsGeometry::RightTime() const
{
    return tLeft + Ticks(cxClips);
}

long ClipsGeometry::RowTop(int track) const
{
    return static_cast<long>(track - topTrack) * rowHeight + yRows;
}

int ClipsGeometry::TrackAtY(long y) const
{
    return static_cast<int>((y - yRows) / (rowHeight > 0 ? rowHeight : 1)) + topTrack;
}

int ClipsGeometry::VisibleRows() const
{
    const int rows = (cyClips - yRows) / (rowHeight > 0 ? rowHeight : 1);
    return rows > 0 ? rows : 0;
}

ClipBox ClipsGeometry::ClipRect(long start, long end, int track) const
{
    ClipBox r;
    r.left = X(start);
    if (r.left < -2000)
        r.left = -2000;
    // The + 1 leaves a visible clip one pixel wide even when start and end share a column.
    r.right = end > RightTime() ? cxClips + 2 : X(end) + 1;
    r.top = RowTop(track);
    r.bottom = r.top + rowHeight;
    return r;
}

int RulerLabelStep(int w0, int pxBar)
{
    if (pxBar <= 0)
        pxBar = 1;
    // With w0 = 30 and pxBar = 20 this is 50 / 20 = 2, a label every second measure.
    const int step = (w0 + pxBar) / pxBar;
    return step > 1 ? step : 1;
}

int RulerFirstLabel(int measureAtLeft, int step)
{
    if (step < 1)
        step = 1;
    // Measure 7 with step 4 gives 6 / 4 * 4 + 1 = 5, so labels stay on 1, 5, 9 while scrolling.
    return ((measureAtLeft - 1) / step) * step + 1;
}

ClipBox RegionRows(const ClipsGeometry& g, ClipBox r)
{
    const int H = g.rowHeight > 0 ? g.rowHeight : 1;
    r.top = g.yRows + ((r.top - g.yRows) / H) * H;
    // With yRows 40 and H 20, a bottom of 75 becomes 80, and one of exactly 80 takes in the next
    // row and becomes 100.
    r.bottom = g.yRows + ((r.bottom - g.yRows) / H + 1) * H;
    if (r.top < g.yRows)
        r.top = g.yRows;
    if (r.bottom > g.cyClips)
        r.bottom = g.cyClips;
    return r;
}
