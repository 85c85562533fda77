/*
 * Forwards status bar and full-frame requests through a table of function pointers. Each wrapper
 * tests its entry first; an empty one does nothing or answers 0.
 */
#include "src32/wnx/shell/program/FrameServices.h"

#include <cstdarg>
#include <cstdio>

// Constant-initialised, so the frame's files may fill it in while the
// program's statics are made.
FrameServices FrameServiceTable = {};

void ShowStatusLine(const char* text)
{
    if (FrameServiceTable.statusLine)
        FrameServiceTable.statusLine(text);
}

void ShowStatusMessage(const char* format, ...)
{
    if (!format)
    {
        // Passed on as null, since vsnprintf needs a format.
        ShowStatusLine(nullptr);
        return;
    }
    // The text lives on the stack, so the statusLine entry must copy it if it is needed after the
    // call.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ShowStatusLine(text);
}

void CancelStatusWait()
{
    if (FrameServiceTable.cancelStatusWait)
        FrameServiceTable.cancelStatusWait();
}

int StatusCancelModeActive()
{
    return FrameServiceTable.statusCancelMode ? FrameServiceTable.statusCancelMode() : 0;
}

int FullFrameModeActive()
{
    return FrameServiceTable.fullFrameActive ? FrameServiceTable.fullFrameActive() : 0;
}

int RunFullFrame(const char* className)
{
    return FrameServiceTable.runFullFrame ? FrameServiceTable.runFullFrame(className) : 0;
}
