// The "Assign Instruments" dialog (command 416): which instrument
// definition describes each output port and channel. Assignments change
// live while it runs; OK keeps them (and writes the assignment file when
// "Save Changes for Next Session" is on), Cancel puts back what they were.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Runs the dialog over owner (the frame when null) with port and channel
// preselected (negative values count as 0). Returns IDOK or IDCANCEL.
INT_PTR DoInstrumentAssignDialog(HWND owner, int port, int channel);

// The assignment file the dialog writes and reads back: "INSTRMAP.INI"
// beside the program, or (for tests) a file of their own; null goes back.
void SetInstrumentMapPath(const char* path);
// The "Save Changes for Next Session" flag, kept for the life of the process.
int InstrumentAssignSavesChanges();
