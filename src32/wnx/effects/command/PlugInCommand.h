// Running a plug-in menu command (ids 600 and up): the entry's filter is
// made on first use and kept, and the offline command over it is prompted
// on the active selection and handed to the undo history.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CCommand;
class CSelection;
struct CPlugIn;

// The command over the entry's filter (made now when the entry has none);
// 0 when the filter cannot be made or the entry is not a filter's.
int CreatePlugInCommand(CPlugIn& plugIn, UINT id, CCommand** command);
// Prompts the command on the selection; a done command goes to the undo
// history, any other is deleted. 1 when it was done.
int RunPlugInCommandOn(UINT id, CSelection* selection);
// The frame's entry for ids 600 to 699, on the active selection.
void RunPlugInCommand(UINT id);
