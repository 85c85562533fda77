// A packed 24-bit DIB of 2 by 1 pixels, the left colour then the right one:
// the smallest picture that shows where a drawing put each half.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> TwoPixelDib(COLORREF left, COLORREF right)
{
    std::vector<uint8_t> dib(40 + 8, 0);
    BITMAPINFOHEADER header = {};
    header.biSize = 40;
    header.biWidth = 2;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(dib.data(), &header, 40);
    const COLORREF pixels[2] = {left, right};
    for (int i = 0; i < 2; ++i)
    {
        dib[40 + i * 3] = GetBValue(pixels[i]);
        dib[41 + i * 3] = GetGValue(pixels[i]);
        dib[42 + i * 3] = GetRValue(pixels[i]);
    }
    return dib;
}
