// The window procedures of the piano-roll view's classes, each in the file
// of its pane; the factory registers them behind the exception guard.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

LRESULT NoteViewWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT NotePaneWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT NoteRulerWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT KeyboardPaneWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT NoteSplitterWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ControllerPaneWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ValueScaleWndProc(HWND, UINT, WPARAM, LPARAM);

// The module the view's resources come from.
HINSTANCE NoteViewResources();
