#include "src32/wnx/views/staff/render/StaffHighlightRedraw.h"

#include <algorithm>
#include <cstddef>

#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"
#include "src32/wnx/views/staff/render/StaffNowLine.h"

namespace
{
// Adds the area of each head of a voice whose colour changes: the head with
// its accidental, dot and ledger lines.
void AddChangedHeads(const StaffLayoutView& view, const StaffHighlightState& h, int slot, int staffIndex,
                     const VoiceRecord* voice, long oldTime, long newTime, std::vector<RECT>& areas)
{
    const MeasureRecord& m = view.page.measures[slot];
    const StaffRecord& staff = view.page.staves[staffIndex];
    const int hw = view.headWidth(), space = view.staffSpace();
    int p = 0, g = 32;
    for (const SlotRecord* c = voice->slots; c; c = c->next)
    {
        if (c->grid != g)
        {
            p = c->grid == 32 ? p * 32 / g : c->grid * p / g;
            g = c->grid;
        }
        const int x = SlotPositionX(m, p, g);
        for (const NoteRecord* n = c->notes; n; n = n->next)
        {
            if (StaffNoteColourAt(h, *n, oldTime) == StaffNoteColourAt(h, *n, newTime))
                continue;
            StaffRect r;
            NoteHeadRect(view, x, *n, c->length, staff, &r);
            const int right = std::max(r.right, r.left + hw); // a whole note's head is wider
            const int y = StepY(staff, n->step, space);
            areas.push_back({r.left - 2 * hw, y - 3 * space, right + 2 * hw, y + 3 * space});
        }
        p += c->length;
    }
}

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

// Paints one area (page coordinates) as a full paint does, the Now line
// included, in a bitmap copied onto the DC; straight onto the DC when no
// bitmap can be had.
void PaintArea(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
               const RECT& area)
{
    const int w = area.right - area.left, h = area.bottom - area.top;
    HDC mem = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = mem ? ::CreateCompatibleBitmap(dc, w, h) : nullptr;
    if (!bitmap)
    {
        if (mem)
            ::DeleteDC(mem);
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        ::PatBlt(dc, area.left, area.top, w, h, WHITENESS);
        DrawStaffPage(dc, view, fonts, options);
        if (view.nowLineX >= area.left && view.nowLineX < area.right)
            InvertStaffNowLine(dc, view.nowLineX, area.top, area.bottom);
        ::RestoreDC(dc, saved);
        return;
    }
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    ::PatBlt(mem, 0, 0, w, h, WHITENESS);
    // The page is drawn with its window origin at the view's origin: the
    // viewport moves the area's corner to the bitmap's.
    ::SetViewportOrgEx(mem, view.originX - area.left, view.originY - area.top, nullptr);
    DrawStaffPage(mem, view, fonts, options);
    ::SetViewportOrgEx(mem, 0, 0, nullptr);
    if (view.nowLineX >= area.left && view.nowLineX < area.right)
        InvertStaffNowLine(mem, view.nowLineX - area.left, 0, h);
    ::BitBlt(dc, area.left, area.top, w, h, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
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

    std::vector<RECT> areas;
    if (all)
        areas.push_back(bounds);
    else
    {
        // The marks passes run on a scratch DC only to name their bands.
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
        if (!marksOnly)
        {
            const StaffPage& page = view.page;
            for (int i = 1; i <= page.lastSlot && i < StaffMeasureSlots; ++i)
                for (int st = 0; st < page.staffCount; ++st)
                    for (const VoiceRecord* v = page.measures[i].voices[st]; v; v = v->next)
                        AddChangedHeads(view, *options.highlight, i, st, v, oldTime, newTime, areas);
        }
    }
    for (RECT& area : areas)
        if (!::IntersectRect(&area, &area, &bounds))
            ::SetRectEmpty(&area);
    areas.erase(std::remove_if(areas.begin(), areas.end(), [](const RECT& r) { return ::IsRectEmpty(&r) != 0; }),
                areas.end());
    MergeAreas(areas);
    if (areas.empty())
        return;

    // The page as it looks at the new time, around the Now line already drawn.
    StaffRenderOptions now = options;
    StaffHighlightState h = options.highlight ? *options.highlight : StaffHighlightState{};
    h.nowTime = newTime;
    if (options.highlight)
        now.highlight = &h;
    now.keepNowLine = true;
    for (const RECT& area : areas)
        PaintArea(dc, view, fonts, now, area);
    if (painted)
        painted->insert(painted->end(), areas.begin(), areas.end());
}
