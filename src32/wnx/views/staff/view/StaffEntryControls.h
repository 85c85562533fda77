// The tool bar's note entry controls as windows: the note length and snap
// fields, which write only when their window or value changed, and the
// enabling of the entry buttons by the display resolution.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Writes field 23 as beats:ticks; a null window forgets the last value.
void ShowNoteTicks(HWND window, int ticks);
// Writes field 25 likewise (empty for 0); a null window forgets it.
void ShowSnapTicks(HWND window, int ticks);
// Enables buttons 14..22 for the resolution (0 quarter .. 3 thirty-second).
void EnableEntryButtons(HWND window, int resolution, bool showPedalEvents);
// The checked button of first..last, else -1.
int FirstCheckedButton(HWND window, int first, int last);
// Checks one button of first..last and unchecks the others.
void CheckRadioRange(HWND window, int first, int last, int checked);
