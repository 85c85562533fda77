// Moving a staff view through the song: in time by beats and measures (the
// horizontal scroll bar, the arrow and page keys, and drags past the edge of
// the ruler or the pane), and down the staves (the vertical scroll bar and
// the Up and Down keys).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSeq;

// The codes are those of the scroll bars.
enum StaffScrollCode
{
    StaffScrollBack = 0,       // one beat back, one staff up
    StaffScrollOn = 1,         // one beat on, one staff down
    StaffScrollPageBack = 2,   // one measure back, one staff up
    StaffScrollPageOn = 3,     // one measure on, one staff down
    StaffScrollThumbDone = 4,  // the thumb was released: nothing to do
    StaffScrollTo = 5,         // to the start of the given measure, to the given staff
    StaffScrollFirst = 6,      // to tick 0, to the first staff
    StaffScrollLast = 7,       // to the measure of the song's last event, to the last staff
};

// Moves the first shown time of the staff view in viewWindow and lays the
// page out from there; 1 when the view moved, else 0 (also for codes it does
// not know). A move by beats may start the page inside a measure.
int ScrollStaffTime(HWND viewWindow, int code, int measure);
// Moves the staff shown at the top; 1 when it changed.
int ScrollStaffRows(HWND viewWindow, int code, int staff);
// The ways a drag held past the edge of the pane or the ruler moves the view.
enum StaffEdgeAxis
{
    StaffEdgeTime = 1, // past the left or right edge: a beat back or on
    StaffEdgeRows = 2, // above or below: a staff up or down
};
// A drag in window (the pane or the ruler of the view in viewWindow) whose
// pointer lies past an edge of the given axes: the point comes back onto
// the window's edge and the view moves one beat or one staff that way; when
// it moved, the ruler and the pane are painted at once. Returns the axes
// along which the view moved.
int ScrollStaffPastEdge(HWND viewWindow, HWND window, int axes, int& x, int& y);
// After a drag moved the view: while the left button stays down another
// mouse move comes to window a little later, so that the view goes on
// moving while the pointer rests outside.
void KeepStaffEdgeScrolling(HWND window);
// The horizontal scroll bar's range in measures, up to the measure of the
// song's last event but at least 128 and the position, and its position.
void SetStaffScrollRange(HWND bar, int position, const CSeq* song);
