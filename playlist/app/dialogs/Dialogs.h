// The modal dialogs of the playlist program and their one runner.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Runs the dialog; message 8 when it cannot be shown (-1).
INT_PTR RunModal(HWND owner, const char* name, DLGPROC procedure);
void RunSetDelayDialog(HWND main);
void RunSearchDialog(HWND main);
void RunMidiPortsDialog(HWND main);
void RunAboutDialog(HWND main);

// SETDELAY's reading of its text: decimal, 0 for nothing, letters or a
// value below 1.
int DelayFromText(const char* text);
// The MIDI_PORTS move: selected lines of the output list to the top in
// their order.
void MoveSelectedToTop(HWND list);
// The procedures, for tests that run the dialogs themselves.
INT_PTR CALLBACK SetDelayProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK SearchProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK MidiPortsProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK AboutProc(HWND, UINT, WPARAM, LPARAM);
