// The in-place value editor of list cells: an edit box over the cell, its
// own message loop until the edit ends, and the key that ended it.
#pragma once

#include <windows.h>

// End keys handed out by EditValueInPlace.
enum InPlaceEndKey
{
    EndByOutside = 0,
    EndTab = 9,
    EndCtrlEnter = 10,
    EndEnter = 13,
    EndSpace = 32,
    EndLeft = 37,
    EndUp = 38,
    EndRight = 39,
    EndDown = 40,
    EndMinus = 45
};

// True when a valid value was written through value. parent null: the
// frame window; font null: the program's font. firstChar, when nonzero,
// is a character typed on the cell that replaces the shown value. Only one
// editor runs at a time: a second call while one runs returns false.
bool EditValueInPlace(HWND parent, HFONT font, int x, int y, int width, int height, int kind, void* value, long min,
                      long max, DWORD extraStyles, int firstChar, int* endKey);

// The edit box of the running editor (null when none runs).
HWND GetInPlaceEdit();
