/*
 * Holds the frame's handles and corrects menu positions for a maximised view.
 */
#include "src32/wnx/shell/program/FrameHandles.h"

const char kFrameCaption[] = "Norvanta Zelta Brix";

HWND FrameWindow = nullptr;
HWND MdiClientWindow = nullptr;

bool ActiveMdiChildMaximised()
{
    if (!MdiClientWindow)
        return false;
    BOOL maximised = FALSE;
    HWND child = reinterpret_cast<HWND>(
        ::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
    return child && maximised;
}

int MenuBarPosition(int position)
{
    // While maximised, position 3 is pop-up 2, as the system menu takes position 0.
    return ActiveMdiChildMaximised() ? position - 1 : position;
}
