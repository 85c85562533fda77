// The clip context menu's Split (872), Combine (873) and Unlink (877): each
// builds its command on the active selection, prompts it and records it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void RunSplitClipsCommand(HWND frame, UINT id);
void RunCombineClipsCommand(HWND frame, UINT id);
void RunUnlinkClipsCommand(HWND frame, UINT id);
// Clip Properties (876) records its own step.
void RunClipPropertiesCommand(HWND frame, UINT id);
// The selection has clips; Unlink: some selected clip is linked.
int SelectionHoldsClips(UINT id);
int SelectionHoldsLinkedClips(UINT id);
