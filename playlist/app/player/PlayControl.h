// The playback control: cueing, starting, stopping and advancing the
// playlist's entries, the time readout and the "Media Time Scan" bar.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

const UINT kPollTimer = 1;    // 300 ms, the life of the window
const UINT kDelayTimer = 2;   // 1000 ms, while a start delay counts down

int CueEntry(HWND main);
int PlayEntry(HWND main);
void StopEntry(HWND main);
void CloseEntry(HWND main);
void CancelDelay(HWND main);
// Stop and close the current medium.
void StopAndClose(HWND main);
void SelectNeighbour(HWND main, bool next, bool randomAllowed);
void ShowPosition();
void ShowTimeAtThumb();
void OnPlaylistTimer(HWND main, UINT id);
void PollSequencerIdle();
void OnMciNotify(HWND main, WPARAM flags);
void OnScanBar(HWND main, int request, int thumb);
// The list's selection change and double click.
void OnListSelectionChange(HWND main);
void OnListDoubleClick(HWND main);
// The six buttons' commands and Rewind.
void OnButtonCommand(HWND main, int id);
void Rewind(HWND main);
// A line found by Find or Repeat Last Find: while playing it is cued and
// played at once, else only selected; -1 keeps the selection.
void ShowFoundLine(HWND main, int line);
// Draws a button of the main window in its current look.
void RedrawButton(int id, bool down);
