// The six fonts of a staff view (the notation font "VlwNote" and five text
// fonts) and the measuring of the notation font's glyphs.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/views/staff/engine/StaffGlyphMetrics.h"

struct StaffFonts
{
    HFONT notation = nullptr;
    HFONT staffName = nullptr;  // staff names, measure numbers
    HFONT tuplet = nullptr;     // tuplet numbers
    HFONT lyric = nullptr;      // lyrics, chord names, parentheses of soft notes
    HFONT expression = nullptr; // expression texts
    HFONT dynamics = nullptr;   // the letters of dynamics
    int textCellHeight = -1;    // measured by the marks renderer; -1 unknown
};

enum
{
    StaffDefaultPointSize = 26,
    StaffNoGraphicsPrinterStringId = 1118,
};

// The notation font at a LOGFONT height (negative: character height).
HFONT CreateNotationFont(int height);
// Makes the six fonts for a device context at a point size; 1 when all six
// exist. A device that cannot transfer bitmaps gets error box 1118 and no
// fonts. Fonts made before a failure stay until DeleteStaffFonts.
int CreateStaffFonts(StaffFonts& fonts, StaffGlyphMetrics& metrics, HDC dc, int pointSize);
void DeleteStaffFonts(StaffFonts& fonts);
// Fills the metrics from the notation font, selected into dc for the time.
void MeasureStaffGlyphs(HDC dc, HFONT notation, StaffGlyphMetrics& metrics);

// The black box of one glyph of the font selected in dc, in logical units;
// false (and a zero box) when neither the outline query nor the bitmap
// fallback could measure it.
bool GetGlyphBlackBox(HDC dc, char character, GLYPHMETRICS* box);
// Width and height of the black box; 0 and 0 when it cannot be measured.
void GetGlyphSize(HDC dc, char character, int* width, int* height);
