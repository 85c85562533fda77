// The playlist program's one top-level window: its class, creation, layout,
// painting, commands and shut-down, and the program's entry steps.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Registers the window class named like the caption.
bool RegisterMainWindowClass(HINSTANCE instance);
// Creates the main window at its saved place (creation runs the creation
// steps); null on failure.
HWND CreateMainWindow(HINSTANCE instance);
// The window's command handling (menu items, buttons, accelerators).
void OnMainCommand(HWND main, int id, int notification, HWND control);
// The close steps: false when the user cancelled a save question.
bool CloseMainWindow(HWND main);
// Runs the message loop until the quit message: polling while a medium
// plays, else waiting.
int RunMessageLoop(HWND main);
// One turn of the loop while playing with an empty queue: the sequencer's
// idle poll and the position refresh.
void OnIdleWhilePlaying();
// Keeps the command line as the playlist path; one longer than the path
// holds is kept as too long, and refused when the window opens it.
void SetCommandLine(const char* commandLine);
// The whole entry: checks, engine, window, timer, loop.
int SrkMain(HINSTANCE instance, const char* commandLine, int showCommand);
// Makes the three fonts of the window, measured on the display.
bool CreateFonts();
