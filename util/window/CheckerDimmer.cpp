// The dimming checker pattern.
#include "util/window/CheckerDimmer.h"

#include <vector>

namespace {

// x mod period in 0..period-1, also for negative x (rectangles may start
// left of or above the origin).
int wrap(int x, int period)
{
    int r = x % period;
    return r < 0 ? r + period : r;
}

} // namespace

bool CCheckerDimmer::isMarked(EStyle style, int x, int y)
{
    if (style == eSparse)
        return y % 2 == 0 && x % 3 == (y / 2) % 3;
    return x % 2 == y % 2;
}

CCheckerDimmer::CCheckerDimmer(HDC dc, int width, int height, int xOrigin, int yOrigin,
                               EStyle style)
    : m_nWidth(width),
      m_nHeight(height),
      m_nXOrigin(xOrigin),
      m_nYOrigin(yOrigin),
      m_nXPeriod(2),
      m_nYPeriod(2),
      m_hPattern(nullptr)
{
    if (style != eSparse)
        style = eCheckerboard;
    // The sparse pattern's start moves on by one pixel on each marked row
    // (every second row), so it repeats only after six rows.
    if (style == eSparse) {
        m_nXPeriod = 3;
        m_nYPeriod = 6;
    }
    // Tiling starts inside the first period of the bitmap, so the bitmap
    // holds at least one whole period each way.
    if (m_nWidth < m_nXPeriod)
        m_nWidth = m_nXPeriod;
    if (m_nHeight < m_nYPeriod)
        m_nHeight = m_nYPeriod;

    // Monochrome rows are padded to 16 bits; bit 1 is white, 0 black.
    int stride = (m_nWidth + 15) / 16 * 2;
    std::vector<BYTE> bits;
    try {
        bits.assign(static_cast<size_t>(stride) * m_nHeight, 0xFF);
    } catch (...) {
        return;
    }
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            if (isMarked(style, x, y))
                bits[static_cast<size_t>(y) * stride + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
        }
    }
    m_hPattern = CreateBitmap(m_nWidth, m_nHeight, 1, 1, bits.data());
}

CCheckerDimmer::~CCheckerDimmer()
{
    if (m_hPattern)
        DeleteObject(m_hPattern);
}

void CCheckerDimmer::Draw(HDC dc, const RECT& rect)
{
    if (!m_hPattern)
        return;
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return;
    HGDIOBJ oldBitmap = SelectObject(source, m_hPattern);
    // Black pattern pixels take the text colour when the monochrome pattern
    // meets a colour picture: black, so that they darken it to black.
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));

    for (int y = rect.top; y < rect.bottom;) {
        int sy = wrap(y + m_nYOrigin, m_nYPeriod);
        int height = m_nHeight - sy;
        if (height > rect.bottom - y)
            height = rect.bottom - y;
        for (int x = rect.left; x < rect.right;) {
            int sx = wrap(x + m_nXOrigin, m_nXPeriod);
            int width = m_nWidth - sx;
            if (width > rect.right - x)
                width = rect.right - x;
            BitBlt(dc, x, y, width, height, source, sx, sy, SRCAND);
            x += width;
        }
        y += height;
    }

    SetTextColor(dc, oldText);
    SelectObject(source, oldBitmap);
    DeleteDC(source);
}
