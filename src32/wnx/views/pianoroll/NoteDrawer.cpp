/*
 * Paints notes as diamonds, plain boxes or raised boxes with GDI. The constructor prepares the
 * device context, Draw may then be called for many notes, and the destructor restores the context,
 * which must therefore outlive the object.
 */
#include "src32/wnx/views/pianoroll/NoteDrawer.h"

#include <algorithm>

#include "src32/wnx/shell/ui/ColorTable.h"

namespace {

int clamp16(int v)
{
    return std::min(std::max(v, -32768), 32767);
}

} // namespace

NoteDrawer::NoteDrawer(HDC dc, Style style) : m_dc(dc), m_style(style)
{
    // Only Box needs the two edge pens; in the other styles they stay null and the destructor
    // skips them.
    if (style == Box)
    {
        m_highlight = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        m_shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    }
    m_oldPen = ::SelectObject(dc, style == Recording ? static_cast<HGDIOBJ>(GetEventsPen())
                                                     : ::GetStockObject(BLACK_PEN));
    m_oldBrush = ::SelectObject(dc, GetEventsBrush());
}

NoteDrawer::~NoteDrawer()
{
    ::SelectObject(m_dc, m_oldPen);
    ::SelectObject(m_dc, m_oldBrush);
    // The old pen is back in the context by now; GDI does not delete a pen that is still selected.
    if (m_highlight)
        ::DeleteObject(m_highlight);
    if (m_shadow)
        ::DeleteObject(m_shadow);
}

void NoteDrawer::Draw(int left, int top, int right, int bottom, bool selected)
{
    left = clamp16(left);
    top = clamp16(top);
    right = clamp16(right);
    bottom = clamp16(bottom);
    const bool black = selected && m_style != Recording;
    ::SelectObject(m_dc, black ? ::GetStockObject(BLACK_BRUSH) : static_cast<HGDIOBJ>(GetEventsBrush()));
    if (m_style == Drum)
    {
        // For left 10 and right 20 the upper and lower corners lie at x 15.
        const int cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
        const POINT diamond[] = {{cx, top}, {right, cy}, {cx, bottom}, {left, cy}};
        ::Polygon(m_dc, diamond, 4);
        return;
    }
    // The previous raised box left the shadow pen selected, which would otherwise draw this
    // outline.
    if (m_style == Box)
        ::SelectObject(m_dc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(m_dc, left, top, right, bottom);
    // Low boxes get no raised edges: with top 10, a bottom of 15 stops here and 16 goes on.
    if (m_style != Box || top + 5 >= bottom)
        return;
    ::SelectObject(m_dc, m_highlight);
    ::MoveToEx(m_dc, left + 1, top + 1, nullptr);
    ::LineTo(m_dc, right - 1, top + 1);
    ::MoveToEx(m_dc, left + 1, top + 1, nullptr);
    ::LineTo(m_dc, left + 1, bottom - 1);
    ::SelectObject(m_dc, m_shadow);
    ::MoveToEx(m_dc, right - 2, top + 2, nullptr);
    ::LineTo(m_dc, right - 2, bottom - 1);
    ::MoveToEx(m_dc, left + 1, bottom - 2, nullptr);
    ::LineTo(m_dc, right - 1, bottom - 2);
}
