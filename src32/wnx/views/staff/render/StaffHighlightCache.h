// Two pictures of the staff pane kept for the playback highlight: the page
// with every note and mark in its resting colour, and the same page with
// every one of them in the playing colour. While the Now moves, a note that
// starts or stops sounding is copied from one of them in a single blit
// instead of being drawn again. They are drawn the first time they are
// asked for after the page changed (a layout, a paint of the pane, another
// origin, size, font or colour).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/views/staff/render/StaffHighlight.h"

struct StaffLayoutView;
struct StaffFonts;
struct StaffRenderOptions;

class StaffHighlightCache
{
public:
    StaffHighlightCache() = default;
    ~StaffHighlightCache();
    StaffHighlightCache(const StaffHighlightCache&) = delete;
    StaffHighlightCache& operator=(const StaffHighlightCache&) = delete;

    // The page changed in a way the key below cannot see (the selection's
    // events, a repaint).
    void Invalidate() { m_valid = false; }
    // Makes the two pictures of the page area bounds (page coordinates) as
    // the options draw it, unless they are there already; false when they
    // cannot be had (no memory for the bitmaps).
    bool Prepare(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
                 const RECT& bounds);
    // The picture of a state (lit: every element playing), selected into a
    // DC whose pixel (0, 0) is the bounds' top left corner.
    HDC Picture(bool lit) const { return m_dc[lit ? 1 : 0]; }
    const RECT& Bounds() const { return m_bounds; }
    // Whether the two pictures differ anywhere in the rectangle (page
    // coordinates): whether an element whose colour changes has ink there.
    bool Differs(const RECT& area) const;

    // Where a glyph of the notation font drawn at x advances to and has
    // its ink (offsets from x), measured when the pictures were made.
    struct GlyphInk
    {
        int advance = 0, left = 0, right = 0;
    };
    const GlyphInk& Ink(char glyph) const { return m_ink[static_cast<unsigned char>(glyph) & 0x7F]; }

    // The highlight state of each picture made from a view's.
    static StaffHighlightState Resting(const StaffHighlightState& h);
    static StaffHighlightState Lit(const StaffHighlightState& h);

private:
    // What the pictures were drawn from.
    struct Key
    {
        const StaffLayoutView* view = nullptr;
        unsigned layoutGeneration = 0;
        int originX = 0, originY = 0;
        RECT bounds{};
        HFONT notation = nullptr;
        CSelection* selection = nullptr;
        CStream* hiliteStream = nullptr;
        int hiliteIndex = -1;
        COLORREF sounding = 0, selected = 0;
        bool printing = false;
        bool beamRests = false, leadingHyphen = false;
        int firstMeasure = 0;
    };
    static bool Same(const Key& a, const Key& b);
    void Free();

    Key m_key;
    bool m_valid = false;
    RECT m_bounds{};
    HDC m_dc[2] = {nullptr, nullptr};
    HBITMAP m_bitmap[2] = {nullptr, nullptr};
    HGDIOBJ m_original[2] = {nullptr, nullptr};
    int m_width = 0, m_height = 0;
    // The pictures' pixels (32-bit words, top row first).
    const unsigned* m_bits[2] = {nullptr, nullptr};
    GlyphInk m_ink[128];
};
