// The marks of the staves: lyrics with hyphens and extenders, chord symbols
// and grids, expressions, dynamics and hairpins, and sustain-pedal marks,
// hanging from the extents the notes pass drew, each in the colour of its
// highlight state.
#pragma once

#include <vector>

#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"
#include "src32/wnx/views/staff/render/StaffHighlight.h"

class CEvent;

// What a pass draws: every mark of its kind (full), or only the marks whose
// colour at newTime differs from their colour at oldTime. A lyric,
// expression, chord or pedal mark stays lit until the next mark of its kind
// on the staff; a hairpin for its own length. With a list of changed areas
// the band of each staff where a mark changes colour is added to it (page
// coordinates, as wide as any page), once per staff, for the caller to
// paint again.
struct StaffMarkPass
{
    const StaffHighlightState* highlight = nullptr; // none: every mark black
    long oldTime = 0x7FFFFFFF;
    long newTime = 0x7FFFFFFF;
    bool full = true;
    std::vector<RECT>* changed = nullptr;
    bool Runs() const { return full || oldTime != newTime; }
};

void DrawLyrics(HDC dc, StaffLayoutView& view, const StaffInk& ink, bool leadingHyphen, const StaffMarkPass& pass);
void DrawChordSymbols(HDC dc, StaffLayoutView& view, const StaffInk& ink, const StaffMarkPass& pass);
void DrawExpressions(HDC dc, StaffLayoutView& view, const StaffInk& ink, int firstMeasure, const StaffMarkPass& pass);
void DrawPedalMarks(HDC dc, StaffLayoutView& view, const StaffInk& ink, const StaffMarkPass& pass);

// x of a mark at a tick offset in a measure slot: a note head's centre then.
int MarkX(const StaffLayoutView& view, const MeasureRecord& m, int offset);
// 0 when the highest fingered fret is below 5, else the lowest fingered fret - 1.
int ChordGridBaseFret(const CEvent& chord);
// highlights, when given, holds one flag per string: strings flagged are
// drawn in the colour of a sounding note.
void DrawChordSymbol(HDC dc, const CEvent& chord, int x, int y, int stringSpacing, int fretSpacing, bool showGrid,
                     COLORREF colour = 0, const bool* highlights = nullptr);
void DrawChordName(HDC dc, int x, int y, const char* text);
void DrawHyphens(HDC dc, int headWidth, int x1, int x2, int y);
// x of the last note head of the staff's slot starting before the offset
// (0xFFFF: any); 0 when none.
int ExtenderEndX(const StaffLayoutView& view, int slot, int staff, int offset);
void DrawExtender(HDC dc, int headWidth, int x1, int x2, int y, COLORREF colour = 0);
