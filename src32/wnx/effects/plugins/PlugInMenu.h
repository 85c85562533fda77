// The plug-in list as menus show it: the "ActiveMovie" pop-up at the top of
// Edit > Audio (and of the audio view's context menu), and the plug-ins'
// help.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// With a non-empty list: a pop-up "ActiveMovie" of one item per plug-in
// (id 600 + position), then a separator, at the top of menu. An empty list
// inserts nothing.
void AddPlugInMenuItems(HMENU menu);
// Edit > Audio of the frame's menu bar; null when either is missing.
HMENU FindEditAudioMenu(HMENU bar, bool childMaximised);

// The plug-in's help: with fromFrame while a plug-in's property-page
// dialog is open, the dialog is asked to serve it; otherwise the entry's
// help file (a bare name lies beside the program) at its topic, or its
// contents for topic -1. 0 when there is nothing to show.
int ShowPlugInHelp(UINT id, int fromFrame);

// The help viewer the plug-ins' help opens (the system's by default);
// tests put their own in its place. Null puts the system's back.
typedef BOOL (*PlugInHelpViewer)(HWND owner, const char* file, UINT command, ULONG_PTR data);
PlugInHelpViewer SetPlugInHelpViewer(PlugInHelpViewer viewer);
// Opens a plug-in's help file through that viewer.
BOOL OpenPlugInHelpFile(HWND owner, const char* file, UINT command, ULONG_PTR data);
