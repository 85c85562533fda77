// The Now line of the staff pane: one pixel column inverted, so that drawing
// it a second time removes it and anything drawn over it can take it away
// and put it back.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/views/staff/engine/StaffPositions.h"

enum
{
    StaffNowLineNone = StaffXNotVisible, // no line drawn
};

// Inverts the column x from top to bottom (page coordinates of the DC).
void InvertStaffNowLine(HDC dc, int x, int top, int bottom);
