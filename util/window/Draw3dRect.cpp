// Sunken and raised one-pixel frames.
#include "util/window/Draw3dRect.h"

namespace {

// Each line ends before its end point, as LineTo draws.
void drawFrame(HDC dc, const RECT& rect, int topLeftColor, int bottomRightColor)
{
    HPEN topLeft = CreatePen(PS_SOLID, 1, GetSysColor(topLeftColor));
    HPEN bottomRight = CreatePen(PS_SOLID, 1, GetSysColor(bottomRightColor));

    // Each pen is checked by itself, so one that could not be created costs only its own two
    // lines.
    if (topLeft) {
        SelectObject(dc, topLeft);
        MoveToEx(dc, rect.left, rect.top, nullptr);
        // For a rect of (0, 0, 10, 10) this paints x = 0 to 8. The bottom row below starts at x =
        // 1, so the corner pixels (9, 0) and (0, 9) keep what was there.
        LineTo(dc, rect.right - 1, rect.top);
        MoveToEx(dc, rect.left, rect.top, nullptr);
        LineTo(dc, rect.left, rect.bottom - 1);
    }
    if (bottomRight) {
        SelectObject(dc, bottomRight);
        MoveToEx(dc, rect.left + 1, rect.bottom - 1, nullptr);
        LineTo(dc, rect.right, rect.bottom - 1);
        MoveToEx(dc, rect.right - 1, rect.top + 1, nullptr);
        LineTo(dc, rect.right - 1, rect.bottom - 1);
    }

    // A pen must not be deleted while it is selected in a device context, so the stock pen
    // displaces it first.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    if (topLeft)
        DeleteObject(topLeft);
    if (bottomRight)
        DeleteObject(bottomRight);
}

} // namespace

void Draw3dRectInset(HDC dc, const RECT& rect)
{
    drawFrame(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

void Draw3dRectOutset(HDC dc, const RECT& rect)
{
    drawFrame(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}
