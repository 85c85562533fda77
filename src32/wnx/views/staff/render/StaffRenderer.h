// Draws a laid-out staff page on any device context: staff lines, system
// lines, clefs, key and meter signatures, bar lines, measure numbers and the
// notes of every voice with heads, accidentals, dots, stems, flags, beams,
// ties and rests.
#pragma once

#include <vector>

class StaffHighlightCache;

#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"
#include "src32/wnx/views/staff/render/StaffHighlight.h"

struct StaffRenderOptions
{
    int firstMeasure = 1;   // number of the first shown measure
    int lineX = 0;          // horizontal extent of the staff lines
    int lineWidth = 0;
    bool finalBar = false;  // a final double bar at the right end
    bool beamRests = false; // "BeamRests": rests inside beam groups
    bool leadingHyphen = false; // "StaffViewLyricsLeadingHyphen"
    const StaffHighlightState* highlight = nullptr; // none: all black
    // The pane's client rectangle on the screen, the printer page on paper
    // (device coordinates): the height of the Now line, and the edge the
    // notes are clipped to right of the clefs. Empty: no limit but the
    // device's (paper, pictures).
    RECT frame{};
    bool screen = false; // on the screen: the Now line at the highlight's nowTime
    bool keepNowLine = false; // the caller keeps the Now line: none is drawn, nowLineX stays
    int paneWidth = 0;   // the width TimeToStaffX sees
    // Only the clip box is being drawn again on a page whose extents are
    // drawn already (StaffLayoutView::extentsDrawn): the measures it does
    // not reach are not walked.
    bool clipOnly = false;
    // Pictures of the page, resting and lit, from which the playback
    // highlight copies notes (none: it draws them again).
    StaffHighlightCache* cache = nullptr;
};

// A beam drawn, kept for checks of the drawing: its slot, staff, voice and
// the x range of its stems.
struct StaffBeamRecord
{
    int slot, staff, voice;
    int x1, x2, count;
};

// Draws the page with its window origin at the view's origin. Slots that
// cannot reach the DC's clip box are walked (their extents place the
// marks) but not drawn, so a paint of part of the pane draws the same
// pixels there as a paint of all of it.
void DrawStaffPage(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
                   std::vector<StaffBeamRecord>* beams = nullptr);

void DrawStaffLines(HDC dc, const StaffLayoutView& view, const StaffInk& ink, int lineX, int lineWidth, int systemX,
                    bool finalBar);
void DrawBarLine(HDC dc, const StaffLayoutView& view, int x, bool doubleBar);
// The colour of a note at a time.
COLORREF StaffNoteColourAt(const StaffHighlightState& h, const NoteRecord& note, long time);
// x of a position (units of grid) in a measure slot.
int StaffPositionX(const MeasureRecord& m, int position, int grid);
