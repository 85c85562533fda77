// The playback, scrub and selection colours moved without laying the page
// out again: what changes colour between two times is painted again.
#pragma once

#include <vector>

#include "src32/wnx/views/staff/render/StaffRenderer.h"

// Paints again, as a full paint at newTime paints them, the areas where a
// mark or (unless marksOnly) a note head changes colour between oldTime and
// newTime; all paints the whole frame. Glyph edges are smoothed into what
// lies beneath them, so a glyph cannot simply be drawn over itself in
// another colour: each area is painted afresh into a bitmap, with the Now
// line at the view's nowLineX, and copied onto the DC. The DC's window
// origin must be the view's origin. The areas painted (page coordinates)
// are added to painted when it is given.
void RedrawStaffHighlights(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
                           long oldTime, long newTime, bool all, bool marksOnly,
                           std::vector<RECT>* painted = nullptr);
