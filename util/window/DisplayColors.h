// The number of colours the display shows.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// 2 to the power of the display's bits per pixel (planes times bits per
// plane), at most 2^31. Computed on the first call and kept for the process.
VLWUTIL_API unsigned long GetNumberOfColors();

// The colour count of a bit depth as GetNumberOfColors reports it: 2^bits,
// limited to 2^31 (a 32-bit display gives 2147483648); 0 or less gives 1.
inline unsigned long ColorCountForBitDepth(int bits)
{
    if (bits <= 0)
        return 1;
    if (bits >= 31)
        return 0x80000000UL;
    return 1UL << bits;
}
