// Pixels of a window as it shows, read back through its own device
// context (the window's surface, so that other windows over it do not
// count): how many in a rectangle have a colour.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

inline int CountWindowPixels(HWND window, const RECT& area, COLORREF colour)
{
    int count = 0;
    HDC dc = ::GetDC(window);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (::GetPixel(dc, x, y) == colour)
                ++count;
    ::ReleaseDC(window, dc);
    return count;
}
