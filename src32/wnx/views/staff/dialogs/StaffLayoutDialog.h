// The Staff Layout dialog ("STAFFLAYOUT") of a staff view: per shown track
// the clef, a treble/bass split and its key, the percussion bindings of a
// percussion track; and the display options all staff views share.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CStaffView;

// Runs the dialog over the view, then stores the display options and tells
// the other staff views. The caller lays the page out again.
void DoStaffLayoutDialog(HWND viewWindow, CStaffView* view);

// The view the open Staff Layout dialog works on (null when none).
CStaffView* StaffDialogView();

// Applies a clef choice to the view's track entry as the dialog does:
// 1129 is shown when no staff is left for a split. Returns the result of
// SetTrackClefChoice.
int ApplyStaffClefChoice(CStaffView* view, int entry, int choice);
