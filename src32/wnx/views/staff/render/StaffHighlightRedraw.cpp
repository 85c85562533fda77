#include "src32/wnx/views/staff/render/StaffHighlightRedraw.h"

#include <algorithm>
#include <cstddef>

#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffPercussion.h"
#include "src32/wnx/views/staff/render/StaffHighlightCache.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"
#include "src32/wnx/views/staff/render/StaffNowLine.h"

namespace
{
// One note head of the page with where it lies.
struct PageNote
{
    int slot;
    int staff;
    int slotX;
    int length;
    const NoteRecord* note;
};

// Every note head of measure slots first to last (1 to lastSlot at most)
// on one staff (-1: every staff).
template <typename Visit> void forEachNote(const StaffLayoutView& view, int first, int last, int onlyStaff, Visit visit)
{
    const StaffPage& page = view.page;
    for (int i = std::max(1, first); i <= std::min(last, page.lastSlot) && i < StaffMeasureSlots; ++i)
        for (int st = onlyStaff < 0 ? 0 : onlyStaff; st < (onlyStaff < 0 ? page.staffCount : onlyStaff + 1); ++st)
            for (const VoiceRecord* v = page.measures[i].voices[st]; v; v = v->next)
            {
                const MeasureRecord& m = page.measures[i];
                int p = 0, g = 32;
                for (const SlotRecord* c = v->slots; c; c = c->next)
                {
                    if (c->grid != g)
                    {
                        p = c->grid == 32 ? p * 32 / g : c->grid * p / g;
                        g = c->grid;
                    }
                    const int x = SlotPositionX(m, p, g);
                    for (const NoteRecord* n = c->notes; n; n = n->next)
                        visit(PageNote{i, st, x, c->length, n});
                    p += c->length;
                }
            }
}

// Where a head's colour can reach around it: its accidental, its dot,
// the ledger lines under it and its parentheses and percussion symbols, a
// generous box that a repaint of the page covers.
RECT WideArea(const StaffLayoutView& view, const PageNote& n)
{
    const StaffRecord& staff = view.page.staves[n.staff];
    const int hw = view.headWidth(), space = view.staffSpace();
    StaffRect r;
    NoteHeadRect(view, n.slotX, *n.note, n.length, staff, &r);
    const int right = std::max(r.right, r.left + hw); // a whole note's head is wider
    const int y = StepY(staff, n.note->step, space);
    return {r.left - 2 * hw, y - 3 * space, right + 2 * hw, y + 3 * space};
}

// The pixels a head's colour paints: the head, its accidental to the left,
// its dot to the right, its parentheses and its percussion symbols, where
// the glyphs of the cache's font put their ink, with a pixel to spare for
// smoothed edges.
RECT Footprint(const StaffLayoutView& view, const StaffHighlightCache& cache, const PageNote& n)
{
    const StaffRecord& staff = view.page.staves[n.staff];
    const StaffGlyphMetrics& g = view.metrics;
    const int hw = view.headWidth(), space = view.staffSpace();
    StaffRect r;
    const int shift = NoteHeadRect(view, n.slotX, *n.note, n.length, staff, &r);
    const int y = StepY(staff, n.note->step, space);
    const int length = n.length;
    const char head = length >= 32 ? 'w' : length >= 16 ? 'h' : 'q';
    const StaffHighlightCache::GlyphInk& headInk = cache.Ink(head);
    const NoteRecord& note = *n.note;
    RECT f = {std::min<int>(r.left, r.left + headInk.left), y - space / 2 - 1,
              std::max<int>(r.right, r.left + headInk.right), y + space / 2 + 2};
    if (note.percFlags & PercHeadMask)
    {
        // A drawn head (X, triangle, square, diamond) keeps to its box.
        f.left = std::min<int>(f.left, r.left - 1);
        f.right = std::max<int>(f.right, r.left + hw + 1);
    }
    char accidental = 0;
    switch (note.accidental)
    {
    case ' ': accidental = 'n'; break;
    case '"': accidental = 'a'; break;
    case '#': accidental = '#'; break;
    case 'b': accidental = 'b'; break;
    case 'x': accidental = '!'; break;
    default: break;
    }
    if (accidental)
    {
        const StaffHighlightCache::GlyphInk& ink = cache.Ink(accidental);
        const int x = r.left - std::abs(shift) - ink.advance - ::MulDiv(hw, 1, 4);
        f.left = std::min<int>(f.left, x + ink.left);
        f.top = std::min<int>(f.top, y - 3 * space / 2);
        f.bottom = std::max<int>(f.bottom, y + 3 * space / 2);
    }
    if (length == 3 || length == 6 || length == 12 || length == 24 || length == 48)
    {
        const int cx = n.slotX + std::max(shift, 0) + ::MulDiv(hw, 4, 9) + headInk.advance;
        const int radius = ::MulDiv(space, 2, 9);
        f.right = std::max<int>(f.right, cx + radius + 2);
        f.bottom = std::max<int>(f.bottom, y + 1 + radius + 2);
    }
    if (note.percFlags & PercSoft)
    {
        f.left = std::min<int>(f.left, r.left - hw);
        f.right = std::max<int>(f.right, r.left + 2 * hw);
        f.top = std::min<int>(f.top, y - space);
        f.bottom = std::max<int>(f.bottom, y + space);
    }
    if (note.percFlags & PercArticMask)
    {
        f.top = std::min<int>(f.top, y - 2 * space);
        f.bottom = std::max<int>(f.bottom, y + 2 * space);
    }
    if (note.percFlags & PercCircled)
    {
        f.left = std::min<int>(f.left, r.left - hw / 2);
        f.right = std::max<int>(f.right, r.left + hw + hw / 2);
        f.top = std::min<int>(f.top, y - hw);
        f.bottom = std::max<int>(f.bottom, y + hw);
    }
    (void)g;
    ::InflateRect(&f, 1, 1);
    return f;
}

// A head copied from one of the cache's pictures.
struct Copy
{
    RECT area;
    bool lit;
    PageNote note;
};

// Unites the areas that overlap until none does: no pixel is painted twice,
// and whatever is drawn again inside the areas is drawn once.
void MergeAreas(std::vector<RECT>& areas)
{
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i)
            for (size_t j = i + 1; j < areas.size() && !merged; ++j)
            {
                RECT common;
                if (!::IntersectRect(&common, &areas[i], &areas[j]))
                    continue;
                ::UnionRect(&areas[i], &areas[i], &areas[j]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
}

// Whether the page holds a mark (lyric, chord, expression, hairpin, pedal)
// in a slot drawn: without one the marks passes have nothing to find.
bool PageHasMarks(const StaffLayoutView& view)
{
    const StaffPage& page = view.page;
    for (int i = 0; i <= page.lastSlot && i < StaffMeasureSlots; ++i)
        for (int st = 0; st < page.staffCount; ++st)
            if (page.measures[i].marks[st])
                return true;
    for (int st = 0; st < page.staffCount; ++st)
        if (page.staves[st].lyricIndex != -1 || page.staves[st].exprIndex != -1)
            return true;
    return false;
}

// A memory DC with a bitmap, kept between redraws (they come at every step
// of playback): the bitmap grows as needed and is made again for a device
// of another colour depth.
struct ScratchBitmap
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ original = nullptr;
    int width = 0, height = 0, bits = 0;

    // The DC with a bitmap of at least w by h selected, or null.
    HDC Get(HDC target, int w, int h)
    {
        const int depth = ::GetDeviceCaps(target, BITSPIXEL) * ::GetDeviceCaps(target, PLANES);
        if (bitmap && (w > width || h > height || depth != bits))
            Free();
        if (!dc)
            dc = ::CreateCompatibleDC(nullptr);
        if (dc && !bitmap)
        {
            width = std::max(w, width);
            height = std::max(h, height);
            bits = depth;
            bitmap = ::CreateCompatibleBitmap(target, width, height);
            if (!bitmap)
                width = height = 0;
            else
                original = ::SelectObject(dc, bitmap);
        }
        return bitmap ? dc : nullptr;
    }
    void Free()
    {
        if (bitmap)
        {
            ::SelectObject(dc, original);
            ::DeleteObject(bitmap);
        }
        bitmap = nullptr;
    }
    ~ScratchBitmap()
    {
        Free();
        if (dc)
            ::DeleteDC(dc);
    }
};
ScratchBitmap Scratch;

// Paints the areas (page coordinates, not overlapping) as a full paint
// does, the Now line included: one pass over the page into a bitmap
// clipped to them, each area then copied onto the DC. Straight onto the DC
// when no bitmap can be had.
void PaintAreas(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
                const std::vector<RECT>& areas, const RECT& bounds)
{
    RECT box = areas.front();
    for (const RECT& a : areas)
        ::UnionRect(&box, &box, &a);
    const int w = box.right - box.left, h = box.bottom - box.top;
    // Made once the size of what may be painted, so that it need not grow.
    HDC mem = Scratch.Get(dc, std::max<int>(w, bounds.right - bounds.left), std::max<int>(h, bounds.bottom - bounds.top));
    if (!mem)
    {
        for (const RECT& area : areas)
        {
            const int saved = ::SaveDC(dc);
            ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
            ::PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, WHITENESS);
            DrawStaffPage(dc, view, fonts, options);
            if (view.nowLineX >= area.left && view.nowLineX < area.right)
                InvertStaffNowLine(dc, view.nowLineX, area.top, area.bottom);
            ::RestoreDC(dc, saved);
        }
        return;
    }
    const int saved = ::SaveDC(mem);
    // The bitmap's pixel (0, 0) is the box's corner; the areas are its
    // clip region (device units of the bitmap).
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    for (const RECT& a : areas)
    {
        HRGN part = ::CreateRectRgn(a.left - box.left, a.top - box.top, a.right - box.left, a.bottom - box.top);
        ::CombineRgn(region, region, part, RGN_OR);
        ::DeleteObject(part);
    }
    ::SelectClipRgn(mem, region);
    for (const RECT& a : areas)
        ::PatBlt(mem, a.left - box.left, a.top - box.top, a.right - a.left, a.bottom - a.top, WHITENESS);
    // The page is drawn with its window origin at the view's origin: the
    // viewport moves the box's corner to the bitmap's.
    ::SetViewportOrgEx(mem, view.originX - box.left, view.originY - box.top, nullptr);
    StaffRenderOptions clipped = options;
    clipped.clipOnly = true;
    DrawStaffPage(mem, view, fonts, clipped);
    ::SetViewportOrgEx(mem, 0, 0, nullptr);
    for (const RECT& a : areas)
        if (view.nowLineX >= a.left && view.nowLineX < a.right)
            InvertStaffNowLine(mem, view.nowLineX - box.left, a.top - box.top, a.bottom - box.top);
    ::SelectClipRgn(mem, nullptr);
    ::DeleteObject(region);
    for (const RECT& a : areas)
        ::BitBlt(dc, a.left, a.top, a.right - a.left, a.bottom - a.top, mem, a.left - box.left, a.top - box.top,
                 SRCCOPY);
    ::RestoreDC(mem, saved);
}

// Copies heads from the cache's pictures, the Now line put back across
// them.
void CopyHeads(HDC dc, const StaffLayoutView& view, const StaffHighlightCache& cache, const std::vector<Copy>& copies)
{
    const RECT& b = cache.Bounds();
    for (const Copy& c : copies)
    {
        const RECT& a = c.area;
        ::BitBlt(dc, a.left, a.top, a.right - a.left, a.bottom - a.top, cache.Picture(c.lit), a.left - b.left,
                 a.top - b.top, SRCCOPY);
        if (view.nowLineX >= a.left && view.nowLineX < a.right)
            InvertStaffNowLine(dc, view.nowLineX, a.top, a.bottom);
    }
}
} // namespace

void RedrawStaffHighlights(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
                           long oldTime, long newTime, bool all, bool marksOnly, std::vector<RECT>* painted)
{
    if (!all && (oldTime == newTime || !options.highlight))
        return;
    // What may be painted: the frame (the pane), else the DC's clip box.
    RECT bounds = options.frame;
    if (::IsRectEmpty(&bounds))
        ::GetClipBox(dc, &bounds);
    else
        ::OffsetRect(&bounds, view.originX, view.originY);

    std::vector<RECT> areas;  // painted afresh
    std::vector<Copy> copies; // copied from the cache's pictures
    StaffHighlightCache* cache = nullptr;
    if (all)
        areas.push_back(bounds);
    else
    {
        // The marks passes run on a scratch DC only to name their bands.
        if (PageHasMarks(view))
        {
            StaffInk ink{view.metrics, fonts};
            StaffMarkPass pass;
            pass.highlight = options.highlight;
            pass.oldTime = oldTime;
            pass.newTime = newTime;
            pass.full = false;
            pass.changed = &areas;
            if (HDC scratch = ::CreateCompatibleDC(dc))
            {
                ::SetBkMode(scratch, TRANSPARENT);
                DrawLyrics(scratch, view, ink, options.leadingHyphen, pass);
                DrawChordSymbols(scratch, view, ink, pass);
                DrawExpressions(scratch, view, ink, options.firstMeasure, pass);
                DrawPedalMarks(scratch, view, ink, pass);
                ::DeleteDC(scratch);
            }
        }
        if (!marksOnly)
        {
            const StaffHighlightState& h = *options.highlight;
            std::vector<PageNote> changed;
            forEachNote(view, 1, view.page.lastSlot, -1, [&](const PageNote& n) {
                if (StaffNoteColourAt(h, *n.note, oldTime) != StaffNoteColourAt(h, *n.note, newTime))
                    changed.push_back(n);
            });
            if (!changed.empty() && options.cache && view.extentsDrawn &&
                options.cache->Prepare(dc, view, fonts, options, bounds))
                cache = options.cache;
            const StaffHighlightState resting = StaffHighlightCache::Resting(h);
            const StaffHighlightState lit = StaffHighlightCache::Lit(h);
            for (const PageNote& n : changed)
            {
                // A head is copied from the picture that shows it in its new
                // colour, when every other head its copy covers has the
                // colour of that picture too; else its area is painted.
                bool copied = false;
                if (cache)
                {
                    const COLORREF colour = StaffNoteColourAt(h, *n.note, newTime);
                    const bool fromLit = colour == StaffNoteColourAt(lit, *n.note, newTime);
                    const bool fromResting = colour == StaffNoteColourAt(resting, *n.note, newTime);
                    const RECT area = Footprint(view, *cache, n);
                    const StaffHighlightState& picture = fromLit ? lit : resting;
                    bool clean = fromLit || fromResting;
                    if (clean)
                        forEachNote(view, n.slot - 1, n.slot + 1, n.staff, [&](const PageNote& other) {
                            if (!clean || other.note == n.note)
                                return;
                            // Only where the other head has ink that the
                            // picture shows in a colour it does not have.
                            RECT common;
                            const RECT otherArea = Footprint(view, *cache, other);
                            if (::IntersectRect(&common, &area, &otherArea) &&
                                StaffNoteColourAt(h, *other.note, newTime) !=
                                    StaffNoteColourAt(picture, *other.note, newTime) &&
                                cache->Differs(common))
                                clean = false;
                        });
                    RECT inside;
                    if (clean && ::IntersectRect(&inside, &area, &cache->Bounds()) && ::EqualRect(&inside, &area))
                    {
                        copies.push_back({area, fromLit, n});
                        copied = true;
                    }
                }
                if (!copied)
                    areas.push_back(WideArea(view, n));
            }
        }
    }
    for (RECT& area : areas)
        if (!::IntersectRect(&area, &area, &bounds))
            ::SetRectEmpty(&area);
    areas.erase(std::remove_if(areas.begin(), areas.end(), [](const RECT& r) { return ::IsRectEmpty(&r) != 0; }),
                areas.end());
    MergeAreas(areas);
    if (areas.empty() && copies.empty())
        return;

    // The copies first: an area painted afresh over part of one paints
    // what a full paint shows there.
    if (cache && !copies.empty())
        CopyHeads(dc, view, *cache, copies);
    if (!areas.empty())
    {
        // The page as it looks at the new time, around the Now line already
        // drawn.
        StaffRenderOptions now = options;
        StaffHighlightState h = options.highlight ? *options.highlight : StaffHighlightState{};
        h.nowTime = newTime;
        if (options.highlight)
            now.highlight = &h;
        now.keepNowLine = true;
        PaintAreas(dc, view, fonts, now, areas, bounds);
    }
    if (painted)
    {
        painted->insert(painted->end(), areas.begin(), areas.end());
        for (const Copy& c : copies)
            painted->push_back(c.area);
    }
}
