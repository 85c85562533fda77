/*
 * Draws the staff page twice into memory bitmaps, once at rest and once fully lit, and answers
 * whether the two differ in a rectangle. Prepare gathers all it draws from into a key and redraws
 * only when that key changed or the pictures were invalidated. Differs reads the bitmaps' pixels
 * directly, so it depends on the layout and bounds Prepare set up.
 */
#include "src32/wnx/views/staff/render/StaffHighlightCache.h"

#include <cstdint>

#include "src32/wnx/views/staff/engine/StaffLayoutView.h"
#include "src32/wnx/views/staff/glyphs/StaffFonts.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"

StaffHighlightCache::~StaffHighlightCache()
{
    Free();
}

// GDI does not delete a bitmap that is still selected into a DC, so the original goes back first.
// Clearing every handle lets this run on a half-made pair and again from the destructor.
void StaffHighlightCache::Free()
{
    for (int i = 0; i < 2; ++i)
    {
        if (m_dc[i])
        {
            if (m_original[i])
                ::SelectObject(m_dc[i], m_original[i]);
            ::DeleteDC(m_dc[i]);
        }
        if (m_bitmap[i])
            ::DeleteObject(m_bitmap[i]);
        m_dc[i] = nullptr;
        m_bitmap[i] = nullptr;
        m_bits[i] = nullptr;
        m_original[i] = nullptr;
    }
    m_width = m_height = 0;
    m_valid = false;
}

// The dragged event and the selection are kept, so grey and selected notes look the same here as
// on the pane.
StaffHighlightState StaffHighlightCache::Resting(const StaffHighlightState& h)
{
    StaffHighlightState s = h;
    s.playing = false;
    s.scrubbing = false;
    s.allSounding = false;
    return s;
}

// EventHiliteColor tests the dragged event before allSounding, so that event stays grey in this
// picture too.
StaffHighlightState StaffHighlightCache::Lit(const StaffHighlightState& h)
{
    StaffHighlightState s = h;
    s.allSounding = true;
    return s;
}

// The time and the playing and scrubbing flags are left out on purpose: Resting clears the flags
// and Lit overrides them, so neither picture depends on them. Comparing the time would redraw both
// pictures at each step of playback.
bool StaffHighlightCache::Same(const Key& a, const Key& b)
{
    return a.view == b.view && a.layoutGeneration == b.layoutGeneration && a.originX == b.originX &&
           a.originY == b.originY && ::EqualRect(&a.bounds, &b.bounds) && a.notation == b.notation &&
           a.selection == b.selection && a.hiliteStream == b.hiliteStream &&
           a.hiliteIndex == b.hiliteIndex && a.sounding == b.sounding && a.selected == b.selected &&
           a.printing == b.printing && a.beamRests == b.beamRests && a.leadingHyphen == b.leadingHyphen &&
           a.firstMeasure == b.firstMeasure;
}

bool StaffHighlightCache::Prepare(HDC dc, StaffLayoutView& view, const StaffFonts& fonts,
                                  const StaffRenderOptions& options, const RECT& bounds)
{
    if (!options.highlight || ::IsRectEmpty(&bounds))
        return false;
    const StaffHighlightState& h = *options.highlight;
    Key key;
    key.view = &view;
    key.layoutGeneration = view.layoutGeneration;
    key.originX = view.originX;
    key.originY = view.originY;
    key.bounds = bounds;
    key.notation = fonts.notation;
    key.selection = h.selection;
    key.hiliteStream = h.hiliteStream;
    key.hiliteIndex = h.hiliteIndex;
    key.sounding = h.soundingColour;
    key.selected = h.selectedColour;
    key.printing = h.printing;
    key.beamRests = options.beamRests;
    key.leadingHyphen = options.leadingHyphen;
    key.firstMeasure = options.firstMeasure;
    if (m_valid && Same(key, m_key))
        return true;

    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    // Pictures of another size are made again (their rows must be as wide
    // as the bounds for Differs).
    if (m_bitmap[0] && (width != m_width || height != m_height))
        Free();
    // 32-bit pictures whose pixels can be compared where they are.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height stores the top row first, the order in which Differs computes its offsets.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    for (int i = 0; i < 2; ++i)
    {
        // A bitmap of the right size is kept and only drawn over.
        if (m_bitmap[i])
            continue;
        m_dc[i] = ::CreateCompatibleDC(dc);
        void* bits = nullptr;
        m_bitmap[i] = m_dc[i] ? ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
        if (!m_bitmap[i])
        {
            // If the second picture fails the first goes too, so there is never just one.
            Free();
            return false;
        }
        m_bits[i] = static_cast<const unsigned*>(bits);
        m_original[i] = ::SelectObject(m_dc[i], m_bitmap[i]);
    }
    m_width = width;
    m_height = height;

    // Both pictures as a full paint draws the page, without the Now line.
    const StaffHighlightState states[2] = {Resting(h), Lit(h)};
    // The viewport shift puts the bounds' corner at pixel (0, 0). It is reset afterwards because
    // callers blit from these DCs in plain bitmap coordinates.
    for (int i = 0; i < 2; ++i)
    {
        StaffRenderOptions page = options;
        page.highlight = &states[i];
        page.keepNowLine = true;
        page.clipOnly = false;
        ::PatBlt(m_dc[i], 0, 0, width, height, WHITENESS);
        ::SetViewportOrgEx(m_dc[i], view.originX - bounds.left, view.originY - bounds.top, nullptr);
        DrawStaffPage(m_dc[i], view, fonts, page);
        ::SetViewportOrgEx(m_dc[i], 0, 0, nullptr);
    }
    // The heads, accidentals and dots a note is drawn with.
    {
        HGDIOBJ font = ::SelectObject(m_dc[0], fonts.notation);
        // Ink returns zeros for a glyph missing from this list, so a glyph whose footprint is
        // looked up must be added here.
        for (char glyph : {'q', 'h', 'w', 'n', 'a', '#', 'b', '!'})
        {
            GlyphInk& ink = m_ink[static_cast<unsigned char>(glyph)];
            SIZE extent{};
            ::GetTextExtentPoint32A(m_dc[0], &glyph, 1, &extent);
            ink.advance = extent.cx;
            ABC abc{};
            // This call succeeds only for TrueType fonts; for others the whole advance counts as
            // ink. With abcA -1 and abcB 9 the ink runs from -1 to 8, starting left of the drawing
            // position.
            if (::GetCharABCWidthsA(m_dc[0], static_cast<unsigned char>(glyph), static_cast<unsigned char>(glyph), &abc))
            {
                ink.left = abc.abcA;
                ink.right = abc.abcA + static_cast<int>(abc.abcB);
            }
            else
            {
                ink.left = 0;
                ink.right = extent.cx;
            }
        }
        ::SelectObject(m_dc[0], font);
    }

    ::GdiFlush();
    m_bounds = bounds;
    m_key = key;
    m_valid = true;
    return true;
}

// Outside the bounds, or without valid pictures, the answer is false. The pixels are read without
// GDI, which is why Prepare flushes its batched drawing before it marks the pictures valid.
bool StaffHighlightCache::Differs(const RECT& area) const
{
    RECT r;
    if (!m_valid || !::IntersectRect(&r, &area, &m_bounds))
        return false;
    for (int y = r.top; y < r.bottom; ++y)
    {
        // Rows of 32-bit pixels have no padding, so the width is also the stride. With bounds at
        // (10, 20) and width 300, the pixel (15, 22) is at 2 * 300 + 5 = 605.
        const size_t row = static_cast<size_t>(y - m_bounds.top) * static_cast<size_t>(m_width);
        for (int x = r.left; x < r.right; ++x)
        {
            // Only the low 24 bits hold colour; the top byte is unused in this format and must not
            // count as a difference.
            const size_t p = row + static_cast<size_t>(x - m_bounds.left);
            if ((m_bits[0][p] ^ m_bits[1][p]) & 0xFFFFFF)
                return true;
        }
    }
    return false;
}
