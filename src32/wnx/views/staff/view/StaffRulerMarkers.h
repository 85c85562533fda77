// The markers of a staff view's ruler: their flags drawn and the flag under
// a point of the marker strip, the drop line of a marker drag, and adding,
// moving and removing markers as undo steps.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CStaffView;

// The colour table's element of the ruler's marker flags, names and poles.
const int RulerMarkerColourElement = 19;

// 1 with the marker's index when a flag (2 cw wide from the marker's x)
// lies under the point of the marker strip, else 0.
int FindRulerMarker(CStaffView* view, int x, int y, int* index);
// Draws, where the marker strip meets paint, each marker on the page: a flag
// (cw wide, ch / 2 high) at its x on the strip's top, its name right of the
// flag and a one-pixel pole down to the ruler's bottom.
void DrawRulerMarkers(CStaffView* view, HDC dc, const RECT& paint);
// A copy of marker `from` (-1: a new, empty one) at time; named by the
// marker map while the song plays, else through the Marker dialog (Cancel
// adds nothing). 1 when added.
int AddStaffMarkerAtTime(CStaffView* view, long time, int from);
// Marker `index` moved to time; 0 for -1 or a failed change.
int MoveStaffMarkerToTime(CStaffView* view, long time, int index);
// The ruler x of a marker drag's drop line for the pointer at x: with the
// view's snap on, the x of the snapped time under it, else x.
int RulerDragLineX(CStaffView* view, int x);
// Marker `index` removed; 1 when removed.
int RemoveStaffMarkerAt(CStaffView* view, int index);
