/*
 * Draws the elements of staff notation: note heads with ledger lines, stems, flags, beams, rests,
 * clefs, key signatures and meters. Vertical places are given as staff steps, two to a staff
 * space, and turned into y coordinates relative to the top line. Most symbols are characters of
 * the notation font, which the caller must have selected into the DC along with its text
 * alignment; percussion heads, dots, bars and lines are drawn as shapes. DrawMeterKeySignature is
 * the exception: it makes its own font, sets up the DC and then uses the key and meter routines
 * for a small preview.
 */
#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "seqeng/model/maps/MeterKey.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/views/staff/engine/StaffPercussion.h"

namespace
{
int CharWidth(HDC dc, char c)
{
    SIZE s{};
    ::GetTextExtentPoint32A(dc, &c, 1, &s);
    return s.cx;
}

void Glyph(HDC dc, int x, int y, char c)
{
    ::TextOutA(dc, x, y, &c, 1);
}

// LineTo leaves out the end pixel, so callers that want it inked pass an end point one further.
void StaffGlyphsLine(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

// An ellipse outline (hollow brush) or a filled one.
void Circle(HDC dc, int cx, int cy, int r, bool filled)
{
    // A filled circle uses the brush already selected, so there is nothing to put back. Ellipse
    // excludes its right and bottom edges; the added 1 makes radius 3 span 7 pixels, centred on
    // cx.
    HGDIOBJ old = filled ? nullptr : ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
    if (old)
        ::SelectObject(dc, old);
}

void Shape(HDC dc, const POINT* p, int n, bool filled)
{
    if (filled)
        ::Polygon(dc, p, n);
    else
    {
        ::Polyline(dc, p, n);
        // Polyline does not join the last point to the first, unlike Polygon, so the closing side
        // is drawn separately.
        StaffGlyphsLine(dc, p[n - 1].x, p[n - 1].y, p[0].x, p[0].y);
    }
}

// Steps above the clef's base C, in the order the accidentals are written. In the treble clef the
// first sharp, 10 steps above middle C, is the F on the top line; the first flat, 6 steps up, is
// the B on the middle line.
const int SharpSteps[7] = {10, 7, 11, 8, 5, 9, 6};
const int FlatSteps[7] = {6, 9, 5, 8, 4, 7, 3};

// The C from which the accidental tables count for a clef; 7 steps are an octave. The result -1
// marks a clef that has no key signature.
int KeyBaseStep(int clef)
{
    switch (clef)
    {
    case 10:
        return MiddleCStep();
    case -2:
        return MiddleCStep() - 14;
    case 4:
    case 2:
    case 3:
        return MiddleCStep() - 7;
    default:
        return -1;
    }
}
} // namespace

int MiddleCStep()
{
    // Computed on the first call and then kept; only the low byte of the result is the step.
    static const int step = NoteToStaffPitch(60, 0, 0) & 0xFF;
    return step;
}

int StepY(const StaffRecord& staff, int step, int space)
{
    // Each step is half a space and halves round downwards on the page: with a space of 7, one
    // step below the top line is 4 pixels down, while one step above is 3 pixels up.
    return staff.topLineY + (((staff.topLineStep - step) * space + 1) >> 1);
}

// Draws one note and returns the y of its head, or -1 with nothing drawn when the length has no
// head. Lengths count thirty-seconds of a whole note, so 8 is a quarter and 12 a dotted quarter.
int DrawNoteWithLedgers(HDC dc, const StaffInk& ink, int slotX, int headX, int headShift, const StaffRecord& staff,
                        const NoteRecord& note, int length, COLORREF colour, bool stemUp)
{
    char head;
    bool dotted = false;
    switch (length)
    {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
        head = 'q';
        break;
    case 3:
    case 6:
    case 12:
        head = 'q';
        dotted = true;
        break;
    case 16:
        head = 'h';
        break;
    case 24:
        head = 'h';
        dotted = true;
        break;
    case 32:
        head = 'w';
        break;
    case 48:
        head = 'w';
        dotted = true;
        break;
    default:
        return -1;
    }
    const int space = ink.staffSpace(), hw = ink.headWidth();
    const int y = StepY(staff, note.step, space);
    const int lines = staff.clef == ClefPercussionOneLine ? 1 : 5;
    const int reach = ::MulDiv(hw, 2, 5);
    const int top = staff.topLineStep;
    int ly = staff.topLineY - space;
    // One ledger per two steps, starting next to the staff: a note 5 steps above the top line
    // passes with s at top + 5 and top + 3, giving two ledgers, the outer one just below the note.
    for (int s = note.step; s >= top + 2; s -= 2, ly -= space)
        DrawBlackRect(dc, headX - reach, ly, headX + hw + reach, ly + 1);
    ly = staff.topLineY + lines * space;
    // With five lines the bottom line is at top - 8, so the first ledger below belongs to step top
    // - 10; a one-line staff needs it already at top - 2.
    for (int s = note.step; s <= top - 2 * lines; s += 2, ly += space)
        DrawBlackRect(dc, headX - reach, ly, headX + hw + reach, ly + 1);

    HPEN pen = nullptr, oldPen = nullptr;
    HBRUSH brush = nullptr, oldBrush = nullptr;
    COLORREF oldText = 0;
    // Colour 0 keeps the DC's own pen, brush and text colour. Otherwise all three are set, because
    // heads may be glyphs or drawn shapes, and the old ones are selected back before the new
    // objects are deleted.
    if (colour)
    {
        pen = ::CreatePen(PS_SOLID, 1, colour);
        brush = ::CreateSolidBrush(colour);
        oldPen = static_cast<HPEN>(::SelectObject(dc, pen));
        oldBrush = static_cast<HBRUSH>(::SelectObject(dc, brush));
        oldText = ::SetTextColor(dc, colour);
    }
    DrawNoteHead(dc, ink, slotX, headX, headShift, y, note, head, dotted, stemUp);
    if (colour)
    {
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldBrush);
        ::SetTextColor(dc, oldText);
        ::DeleteObject(pen);
        ::DeleteObject(brush);
    }
    return y;
}

void DrawNoteHead(HDC dc, const StaffInk& ink, int slotX, int headX, int headShift, int y, const NoteRecord& note,
                  char headGlyph, bool dotted, bool stemUp)
{
    const int hw = ink.headWidth(), space = ink.staffSpace();
    const int h = hw >> 1, w1 = hw - 1;
    const bool black = headGlyph == 'q';
    if (dotted)
    {
        // Measured from the slot rather than the head, and ignoring leftward shifts, so a head
        // moved to the left does not pull its dot along.
        const int cx = slotX + std::max(headShift, 0) + ::MulDiv(hw, 4, 9) + CharWidth(dc, headGlyph);
        Circle(dc, cx, y + 1, ::MulDiv(space, 2, 9), true);
    }
    // Percussion heads replace the font glyph. Black heads are filled and longer notes outlined,
    // except that the cross of case 1 becomes an open diamond for the longer notes.
    switch (note.percFlags & PercHeadMask)
    {
    case 1:
        if (black)
        {
            StaffGlyphsLine(dc, headX, y - h, headX + w1 + 1, y + h + 1);
            StaffGlyphsLine(dc, headX, y + h, headX + w1 + 1, y - h - 1);
        }
        else
        {
            const POINT d[4] = {{headX + h, y - h}, {headX + 2 * h, y}, {headX + h, y + h}, {headX, y}};
            Shape(dc, d, 4, false);
        }
        break;
    case 2:
    {
        const POINT t[3] = {{headX, y + h}, {headX + h, y - h}, {headX + 2 * h, y + h}};
        Shape(dc, t, 3, black);
        break;
    }
    case 3:
    {
        const POINT q[4] = {{headX, y - h}, {headX + w1, y - h}, {headX + w1, y + h}, {headX, y + h}};
        Shape(dc, q, 4, black);
        break;
    }
    case 4:
    {
        const POINT d[4] = {{headX + h, y - h}, {headX + 2 * h, y}, {headX + h, y + h}, {headX, y}};
        Shape(dc, d, 4, black);
        break;
    }
    default:
        Glyph(dc, headX, y, headGlyph);
        break;
    }
    const int symbol = (note.percFlags & PercArticMask) >> PercArticShift;
    if (symbol)
    {
        const int cx = headX + h;
        const int off = ::MulDiv(space, 10, 7);
        // The symbol goes on the side away from the stem: below the head for a stem up, above it
        // for a stem down. A space of 7 puts it 10 pixels off.
        const int cy = stemUp ? y + off : y - off;
        if (symbol == 2)
        {
            StaffGlyphsLine(dc, cx - space / 2, cy, cx + space / 2 + 1, cy);
            StaffGlyphsLine(dc, cx, cy - space / 2, cx, cy + space / 2 + 1);
        }
        else
        {
            Circle(dc, cx, cy, ::MulDiv(space, 3, 7), false);
            if (symbol == 3)
            {
                // Longer than the circle's radius, so the stroke sticks out at both ends: with a
                // space of 7 it reaches 5 pixels each way against a radius of 3.
                const int r = ::MulDiv(space, 3, 4);
                StaffGlyphsLine(dc, cx, cy - r, cx, cy + r + 1);
            }
        }
    }
    if (note.percFlags & PercCircled)
        Circle(dc, headX + h, y, ::MulDiv(w1, 5, 8), false);
    // Without a lyric font the parentheses are left out. Font and alignment are restored because
    // the accidental below needs the notation font again.
    if ((note.percFlags & PercSoft) && ink.fonts.lyric)
    {
        HGDIOBJ old = ::SelectObject(dc, ink.fonts.lyric);
        const UINT align = ::SetTextAlign(dc, TA_BASELINE | TA_CENTER);
        const int py = y + ::MulDiv(space, 40, 100);
        ::TextOutA(dc, headX - ::MulDiv(hw, 1, 3), py, "(", 1);
        ::TextOutA(dc, headX + hw + ::MulDiv(hw, 1, 3), py, ")", 1);
        ::SetTextAlign(dc, align);
        ::SelectObject(dc, old);
    }
    char acc = 0;
    switch (note.accidental)
    {
    // A space asks for a drawn natural; a value not listed here draws no accidental.
    case ' ':
        acc = 'n';
        break;
    case '"':
        acc = 'a';
        break;
    case '#':
        acc = '#';
        break;
    case 'b':
        acc = 'b';
        break;
    case 'x':
        acc = '!';
        break;
    default:
        break;
    }
    // The shift's absolute value is used, so a shift to either side moves the accidental further
    // left. With headX 100, no shift, a head width of 12 and a glyph width of 8 it starts at 100 -
    // 8 - 3 = 89.
    if (acc)
        Glyph(dc, headX - std::abs(headShift) - CharWidth(dc, acc) - ::MulDiv(hw, 1, 4), y, acc);
}

// Returns the number of flags or beams for a length, or -1 for one that takes no stem. With a null
// dc or ink it only counts, so it can be asked before anything is drawn.
int DrawStemAndFlags(HDC dc, const StaffInk* ink, int x, int y1, int y2, const NoteRecord* note, int length,
                     bool stemUp, bool drawStem, bool drawFlags)
{
    int count;
    switch (length)
    {
    case 1:
        count = 3;
        break;
    case 2:
    case 3:
        count = 2;
        break;
    case 4:
    case 6:
        count = 1;
        break;
    case 8:
    case 12:
    case 16:
    case 24:
        count = 0;
        break;
    default:
        return -1;
    }
    if (!dc || !ink)
        return count;
    // From here y1 is the upper end: the free end of a stem up, the head end of a stem down.
    if (y1 > y2)
        std::swap(y1, y2);
    const int hw = ink->headWidth(), space = ink->staffSpace();
    const int k = note ? (note->percFlags & PercHeadMask) : 0;
    // Adjusts the head end of the stem: positive runs past the given y, negative stops short of
    // it.
    int s;
    switch (k)
    {
    case 1:
        s = length <= 8 ? -(hw >> 1) : 0;
        break;
    case 2:
        // The triangle's corners at the stem sides are on its base, below the centre, so a stem up
        // must run on to reach one and a stem down must start lower.
        s = stemUp ? (hw >> 1) : -(hw >> 1);
        break;
    case 3:
        s = -(hw >> 1);
        break;
    case 4:
        s = 0;
        break;
    default:
        s = -(space >> 2);
        break;
    }
    int stemX;
    if (stemUp)
    {
        // A stem up stands on the last pixel column of the head, a stem down on the first. Flags
        // hang at the free end, which s does not move.
        stemX = x + hw - 1;
        if (drawFlags && count)
            Glyph(dc, stemX, y1, count == 1 ? 'c' : count == 2 ? 'e' : 'j');
        y2 += s;
    }
    else
    {
        stemX = x;
        if (drawFlags && count)
            Glyph(dc, x, y2, count == 1 ? 'd' : count == 2 ? 'f' : 'l');
        y1 -= s;
    }
    if (drawStem)
        DrawBlackRect(dc, stemX, y1, stemX, y2 + 1);
    return count;
}

// The note farther from the middle decides, and a tie gives stem down. With the middle at 36,
// notes at 33 and 38 compare 2 < 3, so the stem goes up; a single note on the middle line gets it
// down.
bool StemUpForSteps(int lowest, int highest, const StaffRecord& staff)
{
    // On a one-line staff the middle counts as one step above the line, so a note on the line
    // itself gets a stem up.
    const int middle = staff.clef == ClefPercussionOneLine ? staff.topLineStep + 1 : staff.topLineStep - 4;
    return highest - middle < middle - lowest;
}

void DrawBeams(HDC dc, const StaffInk& ink, int x1, int y, int x2, int count, bool stemUp)
{
    const int space = ink.staffSpace(), hw = ink.headWidth();
    // Thickness is about half a space, while the pitch p is three quarters: a space of 8 gives
    // beams of 4 pixels every 6. The -1 keeps a gap between beams on small staves.
    const int t = std::max(1, std::min(6 * space / 8 - 1, 4 * space / 8));
    int p = 6 * space / 8;
    count = std::min(4, std::max(1, count));
    int yb;
    // The first beam lies just outside y and further ones step towards the heads: for y 100,
    // thickness 4 and pitch 6, a stem up gives rows 96 to 99, then 102 to 105. The x shift matches
    // the stem column in DrawStemAndFlags.
    if (stemUp)
    {
        x1 += hw - 1;
        x2 += hw - 1;
        yb = y - t;
    }
    else
    {
        yb = y;
        p = -p;
    }
    for (int i = 0; i < count; ++i, yb += p)
        DrawBlackRect(dc, x1, yb, x2 + 1, yb + t);
}

void DrawRest(HDC dc, const StaffInk& ink, const MeasureRecord& m, const StaffRecord& staff, int position, int length,
              int grid, int slotX, int step)
{
    const int space = ink.staffSpace(), hw = ink.headWidth();
    const bool oneLine = staff.clef == ClefPercussionOneLine;
    int y;
    // Bit 0x80 in step means no place of its own: the rest goes to the middle line, or to the only
    // line.
    if (step & 0x80)
        y = oneLine ? staff.topLineY : staff.topLineY + 2 * space;
    else
        y = StepY(staff, step, space);
    int x;
    int ledgerY = 0x7FFFFFFF;
    int dotOffset = hw;
    bool dotted = false;
    // A negative position asks for a rest centred in the width of its length: 32 at 160 pixels per
    // whole note is 160 wide, so with a minimum slot width of 12 it starts 74 pixels into the
    // slot.
    if (position < 0)
    {
        const int w = (length * m.wholeWidth + 16) >> 5;
        x = slotX + ((w - m.minSlotWidth + 1) >> 1);
        // The block hangs from the line one space above y; moving y down makes that the single
        // line.
        if (oneLine)
            y += space;
        // The block normally fills half a space; it fills the whole space for lengths of 64 and
        // more when a beat has 16 units.
        const int bottom = (length >= 64 && m.unitsPerBeat == 16) ? y : y - space + space / 2 + 1;
        DrawBlackRect(dc, x, y - space + 1, x + hw, bottom);
        ledgerY = y - space;
    }
    else
    {
        int v = (position * m.wholeWidth + 16) >> 5;
        // Grids other than 32 stretch the offset by 32 / grid, rounded: v = 30 on a grid of 24
        // gives (12 + 960) / 24 = 40. The grid must not be 0.
        x = grid == 32 ? slotX + v : slotX + (grid / 2 + 32 * v) / grid;
        char glyph = 0;
        switch (length)
        {
        case 1:
            glyph = 'u';
            break;
        case 3:
            dotted = true;
            [[fallthrough]];
        case 2:
            glyph = 't';
            break;
        case 6:
            dotted = true;
            [[fallthrough]];
        case 4:
            glyph = 's';
            break;
        case 12:
            dotted = true;
            [[fallthrough]];
        case 8:
            glyph = 'r';
            break;
        case 24:
            dotted = true;
            [[fallthrough]];
        case 16:
            // This block sits on the line at y, whereas the one for length 32 hangs from the line
            // above; ledgerY records the line each one needs.
            DrawBlackRect(dc, x, y - space / 2, x + hw, y);
            ledgerY = y;
            break;
        case 48:
            dotted = true;
            [[fallthrough]];
        case 32:
            if (oneLine)
                y += space;
            DrawBlackRect(dc, x, y - space + 1, x + hw, y - space + space / 2 + 1);
            ledgerY = y - space;
            break;
        default:
            return;
        }
        if (glyph)
        {
            if (oneLine && length <= 3)
                y -= space;
            Glyph(dc, x, y, glyph);
            dotOffset = CharWidth(dc, glyph);
        }
    }
    // The start value means a glyph rest, which needs no ledger. Blocks need one only when their
    // line falls outside the staff.
    if (ledgerY != 0x7FFFFFFF)
    {
        const int low = oneLine ? staff.topLineY : staff.topLineY + 4 * space;
        if (ledgerY < staff.topLineY || ledgerY > low)
        {
            const int reach = ::MulDiv(hw, 2, 5);
            DrawBlackRect(dc, x - reach, ledgerY, x + hw - reach, ledgerY + 1);
        }
    }
    if (dotted)
        Circle(dc, x + dotOffset + ::MulDiv(hw, 4, 9), y - space / 2 + 1, ::MulDiv(space, 2, 9), true);
}

void DrawClef(HDC dc, const StaffInk& ink, int x, int topLineY, int clef)
{
    const int space = ink.staffSpace();
    switch (clef)
    {
    case 10:
        Glyph(dc, x, topLineY + 3 * space, '&');
        break;
    case -2:
        Glyph(dc, x, topLineY + space, '?');
        break;
    case 4:
        Glyph(dc, x, topLineY + 2 * space, 'B');
        break;
    case 2:
        Glyph(dc, x, topLineY + space, 'B');
        break;
    case 3:
        Glyph(dc, x, topLineY + 3 * space, 'O');
        break;
    case 127:
    {
        // Two upright bars, each a quarter head wide with an equal gap: a head width of 12 puts
        // them at 0 to 3 and 6 to 9.
        const int q = ::MulDiv(ink.headWidth(), 1, 4);
        DrawBlackRect(dc, x, topLineY + space, x + q, topLineY + 3 * space);
        DrawBlackRect(dc, x + 2 * q, topLineY + space, x + 3 * q, topLineY + 3 * space);
        break;
    }
    default:
        break;
    }
}

// The sign of key picks the glyph and the writing order, while count says how many are drawn. Key
// 0 draws naturals, and naturalsAsFlats tells whether they take the places of flats or of sharps.
void DrawKeySignature(HDC dc, int x, int key, int count, bool naturalsAsFlats, int clef, int topLineStep, int topLineY,
                      int advance, int staffSpace)
{
    const int base = KeyBaseStep(clef);
    if (base < 0)
        return;
    char glyph;
    const int* table;
    if (key < 0)
    {
        glyph = 'b';
        table = FlatSteps;
    }
    else if (key > 0)
    {
        glyph = '#';
        table = SharpSteps;
    }
    else
    {
        glyph = 'n';
        table = naturalsAsFlats ? FlatSteps : SharpSteps;
    }
    count = std::min(count, 7);
    for (int i = 0; i < count; ++i, x += advance)
    {
        int step = static_cast<uint8_t>(base + table[i]);
        // In this clef the first and third sharps would stand above the top line, so they drop an
        // octave. Comparing the table also catches naturals that take sharp places.
        if (clef == 2 && table == SharpSteps && (i == 0 || i == 2))
            step -= 7;
        Glyph(dc, x, topLineY + (((topLineStep - step) * staffSpace + 1) >> 1), glyph);
    }
}

void DrawMeterDigits(HDC dc, int x, int middleY, int numerator, int denominator, int headWidth, int boxWidth,
                     int halfHeight)
{
    const int cx = x + boxWidth / 2;
    const int g = ::MulDiv(headWidth, 1, 12);
    auto draw = [&](int value, int y) {
        // Only one or two digits are supported; a number outside 0 to 99 is left blank.
        if (value < 0 || value > 99)
            return;
        if (value <= 9)
        {
            const char c = static_cast<char>('0' + value);
            Glyph(dc, cx - CharWidth(dc, c) / 2, y, c);
            return;
        }
        // The two digits are set outwards from the centre line with a small gap, so differing
        // digit widths do not move the split.
        const char tens = static_cast<char>('0' + value / 10), units = static_cast<char>('0' + value % 10);
        Glyph(dc, cx - g - CharWidth(dc, tens), y, tens);
        Glyph(dc, cx + g, y, units);
    };
    draw(numerator, middleY - halfHeight);
    draw(denominator, middleY + halfHeight);
}

// Draws a key and meter on a small staff inside rect; returns 1 when drawn, 0 when no font can be
// made, measured or fitted.
int DrawMeterKeySignature(HDC dc, const RECT& rect, const CMeterKey& entry)
{
    const int cw = (rect.right - rect.left + 4) / 9;
    const int rh = (rect.bottom - rect.top - 1) / 6;
    if (cw <= 0 || rh <= 0)
        return 0;
    // First guess at the font height. Both candidates are negative, so max picks the smaller font,
    // the one meant to suit the tighter dimension.
    int height = std::max(-::MulDiv(cw, 32000, 8219), -::MulDiv(rh, 32000, 6094));
    for (;;)
    {
        HFONT font = CreateNotationFont(height);
        if (!font)
            return 0;
        const int saved = ::SaveDC(dc);
        ::SelectObject(dc, font);
        ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        ::SetTextAlign(dc, TA_BASELINE);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        int w = 0, h = 0;
        GetGlyphSize(dc, 'q', &w, &h);
        const int sharpWidth = CharWidth(dc, '#');
        // A head too big for its cell drops this font and retries one unit smaller, since ++height
        // moves towards zero. The DC is restored first so that the font is no longer selected when
        // deleted.
        if (w <= 0 || h <= 0 || w > cw || h > rh)
        {
            ::RestoreDC(dc, saved);
            ::DeleteObject(font);
            if (height >= -1 || w <= 0 || h <= 0)
                return 0;
            ++height;
            continue;
        }
        const int k = entry.GetKeySig();
        const int n = std::min(7, std::abs(k));
        const int topLine = rect.top + 2 * h;
        DrawKeySignature(dc, rect.left + w / 2, k, n, false, 10, MiddleCStep() + 10, topLine, sharpWidth, h);
        // The stored bottom is a power of two: 2 gives 1 << 2 = 4. The clamp limits the
        // denominator to 32.
        const int bottom = std::min(5, std::max(0, static_cast<int>(entry.GetBottom())));
        DrawMeterDigits(dc, rect.left + w / 2 + n * sharpWidth + w / 2, rect.top + 4 * h, entry.GetTop() & 0xFFFF,
                        1 << bottom, w, w * 3 / 2, h);
        for (int i = 0; i < 5; ++i)
            DrawBlackRect(dc, rect.left, topLine + i * h, rect.right, topLine + i * h + 1);
        ::RestoreDC(dc, saved);
        ::DeleteObject(font);
        return 1;
    }
}
