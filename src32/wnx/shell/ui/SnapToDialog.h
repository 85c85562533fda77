// The "SnapTo" dialog: a snap unit by name (a measure or a note duration)
// or a number of ticks for a view's grid.
#pragma once

#include <windows.h>

struct SnapGrid;

enum
{
    IdSnapUnits = 5776,
    SnapToHelpContext = 1023
};

// True when OK was pressed; the grid then holds the new value (at least 1
// unless the record allows no grid).
bool DoSnapToDialog(SnapGrid& grid, HWND owner);
