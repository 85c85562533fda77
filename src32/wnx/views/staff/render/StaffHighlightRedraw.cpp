#include "src32/wnx/views/staff/render/StaffHighlightRedraw.h"

#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/glyphs/StaffNoteDrawing.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"
#include "src32/wnx/views/staff/render/StaffNowLine.h"

namespace
{
// Redraws the heads of a voice whose colour changed.
void RedrawVoiceHeads(HDC dc, StaffLayoutView& view, const StaffInk& ink, const StaffHighlightState& h, int slot,
                      int staffIndex, VoiceRecord* voice, long oldTime, long newTime, bool all)
{
    const MeasureRecord& m = view.page.measures[slot];
    const StaffRecord& staff = view.page.staves[staffIndex];
    const int hw = ink.headWidth(), space = ink.staffSpace();
    int p = 0, g = 32;
    for (SlotRecord* c = voice->slots; c; c = c->next)
    {
        if (c->grid != g)
        {
            p = c->grid == 32 ? p * 32 / g : c->grid * p / g;
            g = c->grid;
        }
        const int x = SlotPositionX(m, p, g);
        for (NoteRecord* n = c->notes; n; n = n->next)
        {
            const COLORREF fresh = StaffNoteColourAt(h, *n, newTime);
            if (!all && StaffNoteColourAt(h, *n, oldTime) == fresh)
                continue;
            StaffRect r;
            const int shift = NoteHeadRect(view, x, *n, c->length, staff, &r);
            // The Now line near the head is taken away and put back.
            const int nowX = view.nowLineX;
            const int right = r.right > r.left + hw ? r.right : r.left + hw; // a whole note's head is wider
            const bool crosses = nowX != StaffNowLineNone && nowX >= r.left - 2 * hw && nowX < right;
            const int top = StepY(staff, n->step, space) - 3 * space;
            if (crosses)
                InvertStaffNowLine(dc, nowX, top, top + 5 * space);
            DrawStaffNote(dc, ink, staff, *n, c->length, x, r.left, shift, fresh, false, true, false);
            if (crosses)
                InvertStaffNowLine(dc, nowX, top, top + 5 * space);
        }
        p += c->length;
    }
}
} // namespace

void RedrawStaffHighlights(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
                           long oldTime, long newTime, bool all, bool marksOnly)
{
    if (!all && oldTime == newTime)
        return;
    StaffInk ink{view.metrics, fonts};
    StaffMarkPass pass;
    pass.highlight = options.highlight;
    pass.oldTime = oldTime;
    pass.newTime = newTime;
    pass.full = all;
    const int saved = ::SaveDC(dc);
    ::SetBkMode(dc, TRANSPARENT);
    DrawLyrics(dc, view, ink, options.leadingHyphen, pass);
    DrawChordSymbols(dc, view, ink, pass);
    DrawExpressions(dc, view, ink, options.firstMeasure, pass);
    DrawPedalMarks(dc, view, ink, pass);
    if (!marksOnly && options.highlight)
    {
        StaffPage& page = view.page;
        for (int i = 1; i <= page.lastSlot && i < StaffMeasureSlots; ++i)
            for (int st = 0; st < page.staffCount; ++st)
                for (VoiceRecord* v = page.measures[i].voices[st]; v; v = v->next)
                    RedrawVoiceHeads(dc, view, ink, *options.highlight, i, st, v, oldTime, newTime, all);
    }
    ::RestoreDC(dc, saved);
}
