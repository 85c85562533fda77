#include "src32/wnx/shell/file/SongName.h"

#include "src32/wnx/shell/frame/FrameWindow.h"

void UpdateFrameTitle()
{
    if (FrameWindow)
        ::SetWindowTextA(FrameWindow, kFrameCaption);
}

bool OpenRecentFile(int) { return false; }
