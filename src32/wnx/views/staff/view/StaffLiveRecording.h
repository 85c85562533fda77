// The notes of a take being recorded, drawn on the staff page as they
// arrive: a held note as a head with an up stem in the "Note that is on"
// colour, sustain-pedal marks as they come. The page is laid out properly
// when a note at the front of the open range is finished or the number of
// finished notes behind a held one changes.
//
// The take is appended to by the engine's input thread. The display reads
// it only under the stream's read lock, and only up to the count taken under
// that lock; the caller compares the take with the transport's current
// record stream before every pass, so a take that has gone (recording
// stopped) is never read.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/engine/StaffLayoutView.h"
#include "src32/wnx/views/staff/glyphs/StaffFonts.h"

class CStream;

// What the display remembers of the take it looks at.
struct StaffLiveRecording
{
    CStream* stream = nullptr; // the take last looked at
    int drawn = 0;             // events already seen
    int firstOpen = 0;         // first event that may still change
    int openCount = 0;         // finished notes after the first held one at the last pass

    void Reset(CStream* take)
    {
        stream = take;
        drawn = firstOpen = openCount = 0;
    }
};

// One pass of the live display between two Now times. take is the
// transport's current record stream while it records, else null. The DC's
// window origin is the view's origin. Held notes and pedal marks drawn by
// earlier passes are drawn again inside painted, the areas (page
// coordinates, not overlapping) painted over since. 1 when the page must be
// laid out again, else 0.
int DrawRecordingNotes(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, StaffLiveRecording& live,
                       CStream* take, long oldNow, long newNow, int paneWidth, COLORREF onColour,
                       const std::vector<RECT>* painted = nullptr);
