// The Edit menu's Slide (261), Transpose (263) and Length (260): each builds
// its command on the active selection, prompts it and records it for Undo.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void RunSlideCommand(HWND frame, UINT id);
void RunTransposeCommand(HWND frame, UINT id);
void RunLengthCommand(HWND frame, UINT id);
// Slide: the selection holds events or markers; Transpose and Length: it
// holds events.
int SlideEnabled(UINT id);
int SelectionHoldsEvents(UINT id);
