// Owner-drawn bitmap push buttons.
#include "util/window/BitmapButton.h"

#include "util/window/SysColorBitmap.h"

namespace {

// Paints a button in layers: face colour, bitmap, then edges. DrawBitmapButton loads a recoloured
// bitmap for each drawing and deletes it afterwards; drawBitmap only borrows it, fitting and
// centring it in the rectangle.
void drawBitmap(HDC dc, HBITMAP bitmap, const RECT& rect, bool pressed)
{
    BITMAP info;
    if (!GetObjectA(bitmap, sizeof(info), &info))
        return;
    int rectWidth = rect.right - rect.left;
    int rectHeight = rect.bottom - rect.top;
    // Each axis is clamped on its own, so proportions may change: a 40 x 10 bitmap in a 20 x 20
    // button becomes 20 x 10.
    int width = info.bmWidth < rectWidth ? info.bmWidth : rectWidth;
    int height = info.bmHeight < rectHeight ? info.bmHeight : rectHeight;
    if (width <= 0 || height <= 0)
        return;
    int x = rect.left + (rectWidth - width) / 2;
    int y = rect.top + (rectHeight - height) / 2;
    if (pressed) {
        ++x;
        ++y;
    }

    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return;
    HGDIOBJ old = SelectObject(source, bitmap);
    if (width == info.bmWidth && height == info.bmHeight) {
        BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    } else {
        // Shrinking drops surplus rows and columns instead of merging their bits, which would
        // distort the colours.
        int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, x, y, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SetStretchBltMode(dc, oldMode);
    }
    // The bitmap must leave the DC before the caller can delete it.
    SelectObject(source, old);
    DeleteDC(source);
}

} // namespace

void DrawBitmapButton(HINSTANCE module, const char* bitmapName, const DRAWITEMSTRUCT* item)
{
    if (!item || item->itemAction == ODA_FOCUS)
        return;
    HDC dc = item->hDC;
    RECT rect = item->rcItem;
    bool pressed = (item->itemState & ODS_SELECTED) != 0;

    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));

    HBITMAP bitmap = LoadSysColorBitmap(module, bitmapName, 0, COLOR_BTNTEXT, COLOR_BTNSHADOW,
                                        COLOR_BTNFACE, COLOR_BTNHIGHLIGHT);
    // Without a bitmap the button keeps its plain face and gets no edges.
    if (!bitmap)
        return;
    drawBitmap(dc, bitmap, rect, pressed);
    DeleteObject(bitmap);

    // Edges come last, so they lie over a bitmap that fills the button.
    if (pressed) {
        DrawEdge(dc, &rect, EDGE_SUNKEN, BF_SOFT | BF_TOPLEFT);
        DrawEdge(dc, &rect, BDR_RAISEDOUTER, BF_SOFT | BF_BOTTOMRIGHT);
    } else {
        DrawEdge(dc, &rect, EDGE_RAISED, BF_SOFT | BF_RECT);
    }
}
