/*
 * Flips a one-pixel column, skipping an absent line or empty height.
 */
#include "src32/wnx/views/staff/render/StaffNowLine.h"

void InvertStaffNowLine(HDC dc, int x, int top, int bottom)
{
    if (x == StaffNowLineNone || bottom <= top)
        return;
    ::PatBlt(dc, x, top, 1, bottom - top, DSTINVERT);
}
