// Draws a laid-out staff page on any device context: staff lines, system
// lines, clefs, key and meter signatures, bar lines, measure numbers and the
// notes of every voice with heads, accidentals, dots, stems, flags, beams,
// ties and rests.
#pragma once

#include <vector>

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
};

// A beam drawn, kept for checks of the drawing: its slot, staff, voice and
// the x range of its stems.
struct StaffBeamRecord
{
    int slot, staff, voice;
    int x1, x2, count;
};

// Draws the page with its window origin at the view's origin.
void DrawStaffPage(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, const StaffRenderOptions& options,
                   std::vector<StaffBeamRecord>* beams = nullptr);

void DrawStaffLines(HDC dc, const StaffLayoutView& view, const StaffInk& ink, int lineX, int lineWidth, int systemX,
                    bool finalBar);
void DrawBarLine(HDC dc, const StaffLayoutView& view, int x, bool doubleBar);
// x of a position (units of grid) in a measure slot.
int StaffPositionX(const MeasureRecord& m, int position, int grid);
