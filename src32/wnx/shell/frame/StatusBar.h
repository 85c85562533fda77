// The status bar at the foot of the frame: one-line messages and the
// blinking, cancellable wait text the transport shows while it waits for
// sync or a count-in.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

extern HWND StatusBarWindow;

// Creates the bar as a child of the frame (null on failure).
HWND CreateStatusBar(HWND frame, int height);

// A formatted line in the status bar (at most 255 characters; longer lines
// are cut); without a format, the normal status bar.
void MsgLine(const char* format, ...);

// The wait mode: the status bar has the focus, the views and the control
// bar are disabled, and the text blinks until it is made steady.
int IsStatusCancelMode();
void BeginStatusCancelMode();
void EndStatusCancelMode();
void SetStatusCancelText(const char* text);
// 1 when the user pressed Escape, Enter or Space in the status bar; every
// other waiting message is dispatched.
int PollStatusCancel();
void StopStatusBlink();
// One tick of the frame's 300 ms timer.
void StatusBlink();
// Whether the wait text is shown at this moment.
int StatusTextShown();
