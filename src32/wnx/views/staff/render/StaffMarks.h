// The marks of the staves: lyrics with hyphens and extenders, chord symbols
// and grids, expressions, dynamics and hairpins, and sustain-pedal marks,
// hanging from the extents the notes pass drew.
#pragma once

#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"

class CEvent;

void DrawLyrics(HDC dc, StaffLayoutView& view, const StaffInk& ink, int firstMeasure, bool leadingHyphen);
void DrawChordSymbols(HDC dc, StaffLayoutView& view, const StaffInk& ink);
void DrawExpressions(HDC dc, StaffLayoutView& view, const StaffInk& ink, int firstMeasure);
void DrawPedalMarks(HDC dc, StaffLayoutView& view, const StaffInk& ink);

// x of a mark at a tick offset in a measure slot: a note head's centre then.
int MarkX(const StaffLayoutView& view, const MeasureRecord& m, int offset);
// 0 when the highest fingered fret is below 5, else the lowest fingered fret - 1.
int ChordGridBaseFret(const CEvent& chord);
void DrawChordSymbol(HDC dc, const CEvent& chord, int x, int y, int stringSpacing, int fretSpacing, bool showGrid);
void DrawChordName(HDC dc, int x, int y, const char* text);
void DrawHyphens(HDC dc, int headWidth, int x1, int x2, int y);
// x of the last note head of the staff's slot starting before the offset
// (0xFFFF: any); 0 when none.
int ExtenderEndX(const StaffLayoutView& view, int slot, int staff, int offset);
void DrawExtender(HDC dc, int headWidth, int x1, int x2, int y);
