// Expressions ("mf", "cresc.") typed in place under a track's staff: an
// edit box below the expression lane, whose closing key moves the entry to
// the track's next expression (Tab, Right at the end of the text), to the
// previous one (Shift+Tab, Left at the start) or ends it. Each change is
// stored at once as an undo step; an emptied expression is removed.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CStaffView;
struct StaffHit;

// Runs the entry from a hit: on an existing expression to edit it
// (existing true), or at the hit's time for a new one. Returns when the
// entry ends.
void EditExpressionText(HWND pane, CStaffView* view, const StaffHit& hit, bool existing);

enum
{
    ExpressionTextMax = 31,
};
