// The main window: an MDI frame of class "NorvantaMDIFrame" with its menu
// of every top-level pop-up and the MDI client that will hold the views.
// So far it runs the Help commands of the first minutes, the keyboard
// program and the MDI window commands, and it closes the program from
// File > Exit and WM_CLOSE.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

extern const char kFrameClass[];   // "NorvantaMDIFrame"
extern const char kFrameCaption[]; // "Norvanta Zelta Brix"

extern HWND FrameWindow;
extern HWND MdiClientWindow;

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the frame (hidden); the show command is its creation parameter.
HWND CreateFrameWindow(int showCommand, int x, int y, int width, int height);

// Called with each command the frame receives, before its own handling;
// tests watch the commands through it.
extern void (*FrameCommandObserver)(UINT id);
// Called by the frame's WM_DESTROY, after the timer and the hook are gone:
// the program's shut-down (the application, GDI objects, engine).
extern void (*FrameShutDown)();
