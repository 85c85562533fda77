// Tip of the Day: one tip of "TipOfTheDay.txt" beside the program at a
// time; the next one to show is kept in the registry between runs.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// Runs the dialog when force is 1 or "Show" is on; the dialog's result, or
// 0 when it was not shown.
INT_PTR ShowTipOfTheDay(int force);

// One step of the dialog, without it: the tip to show next (previous:
// the one before the tip on show). Returns 0 and leaves text alone when
// there is none before (a beep in the dialog); sets "Show" to 0 and gives
// the missing-file text when the file has no tip. Updates
// "NextFascinatingTip".
int StepTip(const char* tipFile, bool previous, std::string* text);
