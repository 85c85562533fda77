/*
 * Draws a single note on a saved device context: head and ledger lines first, then a stem with
 * flags and a tie placed from the height the head call returns, and restores the context's
 * settings at the end.
 */
#include "src32/wnx/views/staff/glyphs/StaffNoteDrawing.h"

#include "src32/wnx/views/staff/engine/StaffPercussion.h"

void DrawStaffNote(HDC dc, const StaffInk& ink, const StaffRecord& staff, NoteRecord& note, int length, int slotX,
                   int headX, int headShift, COLORREF colour, bool withStem, bool stemUp, bool tieArc)
{
    const int saved = ::SaveDC(dc);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
    ::SetTextColor(dc, RGB(0, 0, 0));
    if (ink.fonts.notation)
        ::SelectObject(dc, ink.fonts.notation);
    ::SetTextAlign(dc, TA_BASELINE);
    ::SetBkMode(dc, TRANSPARENT);

    const uint8_t articulation = note.percFlags & PercArticMask;
    // The record itself is handed on, so its articulation bits are cleared only for the call and
    // then put back.
    if (!withStem)
        note.percFlags &= static_cast<uint8_t>(~PercArticMask);
    const int y = DrawNoteWithLedgers(dc, ink, slotX, headX, headShift, staff, note, length, colour, stemUp);
    if (!withStem)
        note.percFlags |= articulation;

    if (y != -1)
    {
        const int space = ink.staffSpace(), hw = ink.headWidth();
        if (withStem)
            DrawStemAndFlags(dc, &ink, slotX, y, stemUp ? y - 3 * space : y + 3 * space, &note, length, stemUp, true,
                             true);
        if (tieArc)
        {
            const int left = headX + hw, right = headX + 3 * hw;
            // Counterclockwise from left to right takes the box's lower half; a space of 8 puts
            // its edges at y - 6 and y + 6.
            const int top = y - space * 3 / 4, bottom = y + space * 3 / 4;
            ::SetArcDirection(dc, AD_COUNTERCLOCKWISE);
            ::Arc(dc, left, top, right, bottom, left, y + 2, right, y + 2);
        }
    }
    ::RestoreDC(dc, saved);
}
