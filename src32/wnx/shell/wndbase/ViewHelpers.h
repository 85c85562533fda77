// Small helpers many views share: measure starts, the screen size, the
// tool-tip registration and the control bar's Stretch Audio option.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CMeterMap;

// True when tick is the first tick of its measure (of the current song's
// meter map); the measure number goes to measure when given.
bool TickToMeasure(long tick, int* measure);
bool TickToMeasure(const CMeterMap& meters, long tick, int* measure);

// The screen size in pixels, read once when the program starts.
extern int ScreenWidth;
extern int ScreenHeight;
void ReadScreenSize();

// Adds a window to a tool-tip control, its text the string id of the
// program's resources.
void AddToolTipTool(HWND owner, HWND tool, HWND toolTips, UINT stringId);

// The module whose resources and window classes the views use: the
// program's, or the test program's where no program module is set.
HINSTANCE ViewResourceModule();

// Registers a window class of that module unless it exists already: 1 when
// the class exists or was registered, 0 when the system refused it.
int RegisterViewClass(const char* name, WNDPROC procedure, UINT style, HCURSOR cursor, HBRUSH background,
                      HICON icon, int windowExtra = 0);

// The Tempo dialog's first "Stretch Audio" choice is always off; the
// control bar keeps its own choice here.
int GetStretchAudio();
void SetStretchAudio(int stretch);
