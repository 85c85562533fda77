// The clips pane's geometry without windows: the time axis (ticks to
// pixels and back), the rows, the clip rectangles and the ruler's label
// step. All conversions truncate toward zero over a 64-bit product.
#pragma once

struct ClipBox
{
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};

struct ClipsGeometry
{
    long tLeft = 0;     // time at x = 0
    int ppq = 120;      // ticks per quarter note of the time axis
    int zoomTime = 10;  // pixels per quarter note
    int cxClips = 0;    // client width
    int cyClips = 0;    // client height
    int yRows = 0;      // top of the first row (below strip and ruler)
    int rowHeight = 1;  // H
    int topTrack = 0;   // track shown in the top row

    // x(t) and its inverse t(x).
    long X(long t) const;
    long T(long x) const;
    // The absolute pixel position of t (x as if tLeft were 0).
    long AbsX(long t) const;
    // Ticks covered by px pixels.
    long Ticks(long px) const;
    // The first time right of the visible range.
    long RightTime() const;
    // Row top of track n; the track under y (C division, may be off the
    // song's 0..255).
    long RowTop(int track) const;
    int TrackAtY(long y) const;
    // Rows that fit below the header.
    int VisibleRows() const;
    // The clip rectangle of a stream from start to end on track's row: the
    // left edge never below -2000, the right edge just past the pane when
    // the clip runs beyond it.
    ClipBox ClipRect(long start, long end, int track) const;
};

// Measures per ruler label: the label "0000" (w0 pixels) and a gap of one
// bar (pxBar pixels, the width of four quarter notes) must fit.
int RulerLabelStep(int w0, int pxBar);
// The first labelled measure at or before the measure at the left edge.
int RulerFirstLabel(int measureAtLeft, int step);

// The snapped region of a drag with Alt, in pixels: whole grid cells
// across (given as the snapped left and right times), whole rows down,
// limited to the rows band of the pane.
ClipBox RegionRows(const ClipsGeometry& g, ClipBox r);
