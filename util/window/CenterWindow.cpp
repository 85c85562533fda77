// Centring a window in the work area.
#include "util/window/CenterWindow.h"

#include "util/window/WindowRects.h"

// Centres a window by halving the spare work area on each axis; a larger window gets a negative
// offset and overhangs both sides.
void CenterWindow(HWND window, int repaint)
{
    RECT work = GetShellWorkspaceRect();
    RECT rect = GetWindowRect(window);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    int x = work.left + ((work.right - work.left) - width) / 2;
    int y = work.top + ((work.bottom - work.top) - height) / 2;
    MoveWindow(window, x, y, width, height, repaint);
}
