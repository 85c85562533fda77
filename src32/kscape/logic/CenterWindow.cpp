/*
 * Moves a window to the middle of the primary screen, keeping its size; the arithmetic stands
 * apart and touches no window.
 */
#include "src32/kscape/logic/CenterWindow.h"

namespace kscape {

POINT CenteredTopLeft(int screenWidth, int screenHeight, int width, int height)
{
    POINT corner;
    // Adding 4 before clearing the low three bits rounds to the nearest multiple of 8: 101 becomes
    // 105, then 104.
    corner.x = ((screenWidth - width) / 2 + 4) & ~7;
    corner.y = (screenHeight - height) / 2;
    return corner;
}

void CenterWindow(HWND window, bool repaint)
{
    RECT rect;
    if (!::GetWindowRect(window, &rect))
        return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const POINT corner = CenteredTopLeft(::GetSystemMetrics(SM_CXSCREEN),
                                         ::GetSystemMetrics(SM_CYSCREEN), width, height);
    ::MoveWindow(window, corner.x, corner.y, width, height, repaint ? TRUE : FALSE);
}

} // namespace kscape
