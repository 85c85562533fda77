// A checker pattern that dims an area (disabled or out-of-range parts of a
// view) by ANDing it into the picture.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

class VLWUTIL_API CCheckerDimmer
{
public:
    enum EStyle
    {
        // 50 %: every second pixel of every row, shifted by one on each row.
        eCheckerboard = 0,
        // Sparse: every third pixel of every second row, the start moving
        // on by one on each marked row.
        eSparse = 1,
    };

    // A monochrome pattern bitmap of width x height (enlarged to at least
    // one period of the pattern), fixed to the point (xOrigin, yOrigin): the
    // pattern pixel at (x + xOrigin, y + yOrigin) lands on (x, y). Styles
    // other than the two above draw as the checkerboard.
    CCheckerDimmer(HDC dc, int width, int height, int xOrigin, int yOrigin, EStyle style);
    ~CCheckerDimmer();

    CCheckerDimmer(const CCheckerDimmer&) = delete;
    CCheckerDimmer& operator=(const CCheckerDimmer&) = delete;

    // ANDs the pattern over rect of dc: black pattern pixels turn the
    // picture black, white ones AND it with dc's background colour. The
    // pattern stays fixed to the origin however rect lies. The text colour
    // of dc is kept.
    void Draw(HDC dc, const RECT& rect);

private:
    // Whether the pattern pixel at (x, y) of style is black.
    static bool isMarked(EStyle style, int x, int y);

    int m_nWidth;
    int m_nHeight;
    int m_nXOrigin;
    int m_nYOrigin;
    int m_nXPeriod;
    int m_nYPeriod;
    HBITMAP m_hPattern;
};
