// One note drawn outside the page pass: a ghost, a note being recorded, a
// percussion preview, a note whose colour changes.
#pragma once

#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"

// Draws the note at its step with ledger lines, optionally a stem (three
// spaces long, with flags) and a tie curving down to the right of the head.
// A note drawn without a stem shows no articulation symbol; the record keeps
// it. Colour 0 is black.
void DrawStaffNote(HDC dc, const StaffInk& ink, const StaffRecord& staff, NoteRecord& note, int length, int slotX,
                   int headX, int headShift, COLORREF colour, bool withStem, bool stemUp, bool tieArc);
