// The owner-drawn track lists of field dialogs: item n is track n (or,
// with a none item first, n - 1), drawn as its number and its name.
#pragma once

#include <windows.h>

struct DialogFieldSet;

// False when the control is no track list of the set.
bool DrawTrackListItem(DialogFieldSet* set, const DRAWITEMSTRUCT* item);
bool MeasureTrackListItem(HWND dialog, DialogFieldSet* set, MEASUREITEMSTRUCT* item);
