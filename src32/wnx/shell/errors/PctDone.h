// The percent-done box: a modeless box with a bar (and an optional Cancel
// button) that long operations update while they work. Each update pumps
// the thread's messages, so views repaint and playback goes on.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Opens the box on the first call with a nonzero total, closes it on a
// call with total 0 or on a cancel. 0 when the user cancelled (reported
// once), 1 otherwise. The caption is compared by pointer: a new buffer
// sets the caption and the Cancel button at the next change of percentage.
int UpdatePctDone(HWND owner, long done, long total, const char* caption, int cancelEnabled);

// The box while it is open, and its percentage (for tests).
HWND PctDoneWindow();
int PctDonePercent();
// The percentage of done in total, held in 0..100.
int PercentOf(long done, long total);
