// The main window: an MDI frame of class "NorvantaMDIFrame" with its menu
// of every top-level pop-up, the MDI client that holds the views, the
// status bar in a strip at the bottom and the control bar docked to one
// side or floating. Its window procedure hands each message to one handler.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/program/FrameHandles.h"

extern const char kFrameClass[];   // "NorvantaMDIFrame"

// A solid brush of the button-face colour, remade when system colours change.
extern HBRUSH ButtonFaceBrush;

// Posted to the frame when the program becomes active: the Tools entries
// look for finished work.
const UINT WM_CHECKTOOLRESULTS = 0x8064;
// The frame's menu position of the Window pop-up.
const int kWindowMenuPosition = 9;
const int kFileMenuPosition = 0;

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the frame (hidden); the show command is its creation parameter.
HWND CreateFrameWindow(int showCommand, int x, int y, int width, int height);

// Enables or disables the MDI client and the control bar together (the
// wait and full-frame modes take input away from both).
void EnableViewsAndControlBar(BOOL enable);

// Called with each command the frame receives, before its own handling;
// tests watch the commands through it.
extern void (*FrameCommandObserver)(UINT id);
// Called by the frame's WM_DESTROY, after the timer and the hook are gone:
// the program's shut-down (the application, GDI objects, engine).
extern void (*FrameShutDown)();
