// Colour depth of the display.
#include "util/window/DisplayColors.h"

unsigned long GetNumberOfColors()
{
    // Process-wide and unguarded: user-interface thread only.
    static unsigned long s_colors = 0;
    if (s_colors == 0) {
        HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        if (!dc)
            return 0;
        int bits = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
        DeleteDC(dc);
        s_colors = ColorCountForBitDepth(bits);
    }
    return s_colors;
}
