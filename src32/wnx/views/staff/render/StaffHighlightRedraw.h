// The playback, scrub and selection colours moved without repainting the
// page: what changes colour between two times is drawn again over itself.
#pragma once

#include "src32/wnx/views/staff/render/StaffRenderer.h"

// Redraws the marks, then the note heads (without stems), whose colour at
// newTime differs from their colour at oldTime; all redraws every one. With
// marksOnly the notes are left alone. The DC's window origin must be the
// view's origin; the Now line at the view's nowLineX is kept.
void RedrawStaffHighlights(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
                           long oldTime, long newTime, bool all, bool marksOnly);
