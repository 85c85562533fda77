// The notation's drawing primitives: note heads with ledger lines, dots,
// accidentals, percussion heads and symbols, stems and flags, beams, rests,
// clefs, key signatures and meter digits. They draw on any device context
// in the logical units the caller set up, keep no state, and restore what
// they change.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/views/staff/engine/StaffLayoutView.h"
#include "src32/wnx/views/staff/glyphs/StaffFonts.h"

class CMeterKey;

// What the primitives draw with: the view's glyph metrics and fonts.
struct StaffInk
{
    const StaffGlyphMetrics& g;
    const StaffFonts& fonts;
    int headWidth() const { return g.headWidth(); }
    int staffSpace() const { return g.staffSpace(); }
};

// The diatonic step of middle C (key 60).
int MiddleCStep();

// y of the centre of a step on a staff.
int StepY(const StaffRecord& staff, int step, int staffSpace);

// Draws ledger lines and head; the head centre's y, or -1 for a length
// without a head.
int DrawNoteWithLedgers(HDC dc, const StaffInk& ink, int slotX, int headX, int headShift, const StaffRecord& staff,
                        const NoteRecord& note, int length, COLORREF colour, bool stemUp);
void DrawNoteHead(HDC dc, const StaffInk& ink, int slotX, int headX, int headShift, int y, const NoteRecord& note,
                  char headGlyph, bool dotted, bool stemUp);
// The number of flags of a length (0..3), -1 for a length without a stem;
// with a null dc it only counts.
int DrawStemAndFlags(HDC dc, const StaffInk* ink, int x, int y1, int y2, const NoteRecord* note, int length,
                     bool stemUp, bool drawStem, bool drawFlags);
bool StemUpForSteps(int lowest, int highest, const StaffRecord& staff);
void DrawBeams(HDC dc, const StaffInk& ink, int x1, int y, int x2, int count, bool stemUp);
// position -1: a whole-measure rest; step with bit 7: the default line.
void DrawRest(HDC dc, const StaffInk& ink, const MeasureRecord& m, const StaffRecord& staff, int position, int length,
              int grid, int slotX, int step);
void DrawClef(HDC dc, const StaffInk& ink, int x, int topLineY, int clef);
void DrawKeySignature(HDC dc, int x, int key, int count, bool naturalsAsFlats, int clef, int topLineStep, int topLineY,
                      int advance, int staffSpace);
void DrawMeterDigits(HDC dc, int x, int middleY, int numerator, int denominator, int headWidth, int boxWidth,
                     int halfHeight);
// The small meter and key picture of the control bar; 1 when it drew.
int DrawMeterKeySignature(HDC dc, const RECT& rect, const CMeterKey& entry);
