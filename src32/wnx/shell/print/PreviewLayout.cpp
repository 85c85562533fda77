/*
 * Computes the preview page's rectangle and scroll limits from plain numbers, first fitting the
 * page to the window and then deriving what a twofold view of that fit can show.
 */
#include "src32/wnx/shell/print/PreviewLayout.h"

#include <algorithm>
#include <cstdint>

PreviewLayout LayOutPreview(const PreviewMetrics& m)
{
    PreviewLayout out = {};
    const int pw = std::max(1, m.pageWidth), ph = std::max(1, m.pageHeight);
    const int W = m.clientWidth, H = m.clientHeight, cw = m.charWidth, ch = m.lineHeight;
    // When magnified, the horizontal scroll bar has taken its height off the client area; adding
    // it back keeps the fitted size the same in both modes.
    const int full = m.magnified ? H + m.scrollBarHeight : H;
    const int usable = m.magnified ? H : H - m.scrollBarHeight;
    int e = std::max(1, W - 2 * cw);
    int f = std::max(1, full - 5 * ch / 2);
    int left, top;
    // Compares e/pw with f/ph by cross-multiplying, in 64 bits against overflow: with e 600, f 700
    // and a 2000 by 3000 page, 1800000 exceeds 1400000, so height decides.
    if (static_cast<int64_t>(e) * ph < static_cast<int64_t>(f) * pw)
    {
        f = std::max(1, ::MulDiv(e, ph, pw));
        top = (full - f) / 2;
        left = cw;
    }
    else
    {
        e = std::max(1, ::MulDiv(f, pw, ph));
        top = 2 * ch;
        left = (W - e) / 2;
    }
    out.zoomWidth = std::max(1, e - 2 * m.borderWidth);
    out.zoomHeight = std::max(1, f - 2 * m.borderHeight);
    out.viewWidth = ::MulDiv(W, pw, 2 * e);
    out.viewHeight = ::MulDiv(usable - 3 * ch / 2, ph, 2 * f);
    out.minX = -(m.pixelsPerInchX / 16);
    // A view larger than the page with its margins would put the maximum below the minimum; this
    // leaves one valid origin instead.
    out.maxX = std::max(out.minX, pw + m.pixelsPerInchX / 16 - out.viewWidth);
    out.minY = -(m.pixelsPerInchY / 16);
    out.maxY = std::max(out.minY, ph + m.pixelsPerInchY / 16 - out.viewHeight);
    if (m.magnified)
        out.pageWindow = {0, 3 * ch / 2, std::max(1, W), std::max(3 * ch / 2 + 1, usable)};
    else
        out.pageWindow = {left, top, left + e, top + f};
    return out;
}
