// The tempo changes that the tempo tools and the series dialog write, worked
// out free of windows and of the song: a freehand stroke's columns, a
// straight line, a linear series, and a tapped interval as a tempo. Tempos
// are hundredths of a beat per minute, kept within 8.00 .. 250.00 BPM.
#pragma once

#include <vector>

#include "seqeng/model/maps/Tempo.h"

struct GridGeometry;

const int kLowestTempo = 800;
const int kHighestTempo = 25000;

int ClampTempo(int tempo);

// A freehand stroke: columns[x] is 0 where the stroke left no point, else
// the point's row + 1. One change at the first column of each run of equal
// rows from xMin to xMax, at the column's tick.
std::vector<CTempo> FreeDrawTempos(const int* columns, int xMin, int xMax, const GridGeometry& geometry);

// The row of a straight line from (xStart, yStart) to (xEnd, yEnd) at a
// column, in truncating 32-bit steps from the press point.
int LineRowAt(int column, int xStart, int yStart, int xEnd, int yEnd);
// A straight line: one change at each column from xMin to xMax whose row
// differs from the column before.
std::vector<CTempo> LineDrawTempos(int xStart, int yStart, int xEnd, int yEnd, int xMin, int xMax,
                                   const GridGeometry& geometry);

// The linear series from begin at tick a to end at tick b in steps of step
// (at least 1): each value where the straight line reaches it, the first of
// several values on one tick only, the begin and end values always; one
// change of begin at a when begin = end or a = b.
std::vector<CTempo> RampTempos(long a, long b, int begin, int end, int step);

// The tempo of two taps interval milliseconds apart: a whole BPM, within
// the tempo range (an interval of 0 counts as 1).
int TapIntervalTempo(unsigned long interval);
