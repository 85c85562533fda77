#include "src32/wnx/shell/program/FrameServices.h"

// Constant-initialised, so the frame's files may fill it in while the
// program's statics are made.
FrameServices FrameServiceTable = {};

void ShowStatusLine(const char* text)
{
    if (FrameServiceTable.statusLine)
        FrameServiceTable.statusLine(text);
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
