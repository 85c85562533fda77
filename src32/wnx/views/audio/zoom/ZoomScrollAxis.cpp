/*
 * Converts between units and pane pixels for one zoom direction and keeps the scroll origin, steps
 * and scroll bar in line with the ratio. The zoom methods only change the ratio; UpdateScrollBar
 * then has to run to work out the steps, the largest origin and the bar's range, which OnScroll
 * and SetOrigin rely on. OnScroll limits the target and passes it to SetOrigin, which moves or
 * repaints the panes through the windows interface. Without windows attached the arithmetic still
 * works, with a pane of zero pixels.
 */
#include "src32/wnx/views/audio/zoom/ZoomScrollAxis.h"

#include "util/module/MulDiv32.h"

namespace
{
// Scroll-bar codes (the values of SB_LINEUP ... SB_BOTTOM).
enum
{
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbTrack = 5,
    Top = 6,
    Bottom = 7
};
} // namespace

ZoomScrollAxis::ZoomScrollAxis(int num, int den, int minTotalPixels, int maxRatio)
    : m_num(num > 0 ? num : 1), m_den(den > 0 ? den : 1), m_minTotalPixels(minTotalPixels), m_maxRatio(maxRatio)
{
}

int ZoomScrollAxis::Clamp(long long value)
{
    if (value > 32767)
        return 32767;
    if (value < -32767)
        return -32767;
    return static_cast<int>(value);
}

long long ZoomScrollAxis::Pixels(long long units) const
{
    return units * m_num / m_den;
}

// Subtracts two separately rounded pixel positions instead of scaling the difference, so distances
// between points do not change as the origin moves. At 1/100 with origin 150, position 200 gives 2
// - 1 = 1, where scaling the 50 units would give 0.
int ZoomScrollAxis::UnitToPixel(long position) const
{
    if (position > m_origin)
        return Clamp(Pixels(position) - Pixels(m_origin));
    if (position < 0)
        return Clamp(-Pixels(static_cast<long long>(m_origin) - position));
    return Clamp(-(Pixels(m_origin) - Pixels(position)));
}

long ZoomScrollAxis::PixelToUnit(int coordinate) const
{
    return m_origin + MulDiv32(coordinate, m_den, m_num);
}

int ZoomScrollAxis::PixelDistance(long a, long b) const
{
    const long long d = Pixels(a) - Pixels(b);
    return d > 32767 ? 32767 : static_cast<int>(d);
}

int ZoomScrollAxis::ZoomIn(int factor)
{
    if (factor < 1)
        return 0;
    // Below one pixel per unit the denominator shrinks, stopping at 1: 1/8 by 2 becomes 1/4, and
    // 1/2 by 4 becomes 1/1. From there on the numerator grows up to the maximum ratio.
    if (m_num == 1 && m_den != 1)
    {
        m_den = m_den / factor > 1 ? m_den / factor : 1;
        return 1;
    }
    if (static_cast<long long>(m_num) * factor / m_den > m_maxRatio)
        return 0;
    m_num *= factor;
    return 1;
}

int ZoomScrollAxis::ZoomOut(int factor)
{
    if (factor < 1)
        return 0;
    // The reverse of ZoomIn: from 1/1 down the denominator grows, unless the whole extent would
    // then take fewer than the minimum pixels or the denominator would overflow an int. Above 1/1
    // the numerator shrinks, stopping at 1.
    if (m_num == 1 || m_den != 1)
    {
        const long long total = static_cast<long long>(m_extent) * m_num / (static_cast<long long>(factor) * m_den);
        if (total < m_minTotalPixels || static_cast<long long>(m_den) * factor > 0x7FFFFFFF)
            return 0;
        m_den *= factor;
        return 1;
    }
    m_num = m_num / factor > 1 ? m_num / factor : 1;
    return 1;
}

int ZoomScrollAxis::SetRatio(int num, int den)
{
    if (den <= 0 || num <= 0)
        return 0;
    if (num / den > m_maxRatio)
        return 0;
    if (static_cast<long long>(m_extent) * num / den < m_minTotalPixels)
        return 0;
    m_num = num;
    m_den = den;
    return 1;
}

void ZoomScrollAxis::UpdateScrollBar()
{
    const long remembered = m_origin;
    // With the origin at zero, UnitToPixel measures from the start of the extent, as the fit test,
    // range and thumb need. If everything fits, the origin stays at zero.
    m_origin = 0;
    const int paneExtent = m_windows ? m_windows->PanePixels() : 0;
    const bool fits = m_num <= m_den && paneExtent >= UnitToPixel(m_extent);
    if (fits)
    {
        m_maxOrigin = 0;
        m_scrollRange = 0;
        if (m_windows)
            m_windows->EnableScrollBar(false);
        return;
    }
    const long window = MulDiv32(paneExtent, m_den, m_num);
    m_pageStep = window / 2 > 1 ? window / 2 : 1;
    m_lineStep = window / 16 > 1 ? window / 16 : 1;
    m_maxOrigin = m_extent - window;
    m_scrollRange = UnitToPixel(m_maxOrigin);
    if (m_scrollRange < 0)
        m_scrollRange = 0;
    const int thumb = UnitToPixel(remembered);
    m_origin = remembered;
    if (m_windows)
    {
        m_windows->SetScrollRange(m_scrollRange);
        m_windows->SetThumb(thumb);
        m_windows->EnableScrollBar(true);
    }
}

void ZoomScrollAxis::OnScroll(int code, int position)
{
    long long next;
    switch (code)
    {
    case LineUp: next = static_cast<long long>(m_origin) - m_lineStep; break;
    case LineDown: next = static_cast<long long>(m_origin) + m_lineStep; break;
    case PageUp: next = static_cast<long long>(m_origin) - m_pageStep; break;
    case PageDown: next = static_cast<long long>(m_origin) + m_pageStep; break;
    case ThumbTrack:
        // The thumb moves in pixels of the scroll range, so its position is scaled to units; the
        // 64-bit product keeps long songs from overflowing.
        next = m_scrollRange > 0 ? static_cast<long long>(position) * m_maxOrigin / m_scrollRange : 0;
        break;
    case Top: next = 0; break;
    case Bottom: next = m_maxOrigin; break;
    default: return;
    }
    if (next < 0)
        next = 0;
    if (next > m_maxOrigin)
        next = m_maxOrigin;
    SetOrigin(static_cast<long>(next), true);
}

void ZoomScrollAxis::SetOrigin(long origin, bool redraw)
{
    if (origin == m_origin || m_maxOrigin <= 0)
        return;
    // Positive when the origin moves toward the start: from 2000 to 1000 at 1/100 the content
    // shifts by 10 pixels.
    const int shift = Clamp(Pixels(m_origin) - Pixels(origin));
    const int thumb = static_cast<int>(static_cast<long long>(m_scrollRange) * origin / m_maxOrigin);
    if (redraw && m_windows)
    {
        if (m_num < m_den)
            m_windows->ScrollPanes(shift);
        else
            m_windows->InvalidatePanes();
    }
    if (m_windows)
        m_windows->SetThumb(thumb);
    // Set last, so the window calls above run while Origin() still returns the old value.
    m_origin = origin;
}

void ZoomScrollAxis::GetSampleRulerSpacing(long* labels, long* ticks) const
{
    // The spacing gains a zero for each decimal digit of the denominator above 1: at 1/50 the
    // labels are 100 x 10 x 10 = 10000 samples apart, which is 200 pixels, with ticks every 1000.
    long p = m_den == 1 && m_num > 7 ? 10 : 100;
    for (long d = m_den; d > 1 && p < 100000000L; d /= 10)
        p *= 10;
    *labels = p;
    *ticks = p >= 10 ? p / 10 : 1;
}
