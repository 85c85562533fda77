// Flicker-free text drawing.
#include "util/window/DrawTextNF.h"

#include <cstring>

namespace {

// Paints r in the background colour of dc (nothing for an empty r).
void paintBackground(HDC dc, int left, int top, int right, int bottom)
{
    if (left >= right || top >= bottom)
        return;
    RECT r = {left, top, right, bottom};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

} // namespace

void DrawTextNF(HDC dc, const RECT& rect, const char* text, int count, unsigned short format)
{
    if (!text)
        text = "";
    if (count < 0)
        count = static_cast<int>(std::strlen(text));

    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, count, &size);

    if ((format & DT_WORDBREAK) &&
        (size.cx > rect.right - rect.left || std::memchr(text, '\n', count) != nullptr)) {
        paintBackground(dc, rect.left, rect.top, rect.right, rect.bottom);
        RECT wrapped = rect;
        DrawTextA(dc, text, count, &wrapped, format | DT_NOCLIP | DT_NOPREFIX);
        return;
    }

    // The text's box: at the top-left corner, the text's size cut at the
    // rectangle's right and bottom, then aligned.
    RECT box = rect;
    if (rect.left + size.cx < rect.right)
        box.right = rect.left + size.cx;
    if (rect.top + size.cy < rect.bottom)
        box.bottom = rect.top + size.cy;
    int freeHeight = rect.bottom - box.bottom;
    int freeWidth = rect.right - box.right;
    if ((format & DT_VCENTER) && freeHeight / 2 > 0)
        OffsetRect(&box, 0, freeHeight / 2);
    if ((format & DT_CENTER) && freeWidth / 2 > 0)
        OffsetRect(&box, freeWidth / 2, 0);
    else if (!(format & DT_CENTER) && (format & DT_RIGHT) && freeWidth > 0)
        OffsetRect(&box, freeWidth, 0);

    // Clipped to the rectangle: a text too long for it does not run over
    // its neighbours.
    ExtTextOutA(dc, box.left, box.top, ETO_CLIPPED, &rect, text, count, nullptr);

    // The margins around the box; the right and bottom ones take in the
    // pixel just past the rectangle's right and bottom edges as well.
    paintBackground(dc, rect.left, rect.top, box.left, rect.bottom + 1);
    paintBackground(dc, box.right, rect.top, rect.right + 1, rect.bottom + 1);
    paintBackground(dc, box.left, rect.top, box.right, box.top);
    paintBackground(dc, box.left, box.bottom, box.right + 1, rect.bottom + 1);
}
