// Measure widths and the vertical placing of the staves.
#pragma once

#include "src32/wnx/views/staff/engine/StaffLayoutView.h"

// Sizes measure slot s; 1 when it starts inside the window (or s is 0).
int LayoutMeasureWidth(StaffLayoutView& view, int s, int firstMeasure, int width, bool* roomGrew);
// The fewest pixels per whole note at which measure m's note heads and
// accidentals still keep clear of each other and of its closing bar line:
// the limit to which a measure may be squeezed.
int TightestWholeWidth(const StaffLayoutView& view, const MeasureRecord& m);
// Places the staves; with no flag the rooms are reset to their base values.
void LayoutStaffVerticals(StaffLayoutView& view, bool* roomGrew);
void UpdateVerticalOrigin(StaffLayoutView& view);

enum StaffMarkKinds : unsigned
{
    StaffHasLyrics = 1,
    StaffHasExpressions = 2,
    StaffHasChords = 4,
    StaffHasGrids = 8,
    StaffHasPedal = 16,
};
unsigned ScanStaffMarks(const StaffLayoutView& view, int staff);
