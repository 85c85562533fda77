// What the rest of the program asks of the frame beyond its handles: the
// status bar's line, its wait mode and full-frame mode, reached without
// including the frame's code. The frame's files fill in their entries as
// the program starts; an entry left empty answers as the frame does with
// no window: nothing is shown and no mode is on.
#pragma once

struct FrameServices
{
    // A line in the status bar; null shows the normal bar.
    void (*statusLine)(const char* text);
    // Nonzero while a long operation waits in the status bar.
    int (*statusCancelMode)();
    // Gives up that wait, as Escape in the status bar does.
    void (*cancelStatusWait)();
    // Nonzero while one window covers the frame's client area.
    int (*fullFrameActive)();
    // Runs a window of the class over the client area until it ends the
    // mode (a null class ends it); 0 when the window could not be made.
    int (*runFullFrame)(const char* className);
};

extern FrameServices FrameServiceTable;

void ShowStatusLine(const char* text);
// A line made from a printf format (at most 255 characters); a null format
// shows the normal bar.
void ShowStatusMessage(const char* format, ...);
int StatusCancelModeActive();
void CancelStatusWait();
int FullFrameModeActive();
int RunFullFrame(const char* className);
