/*
 * Places the bar's controls from one table, so that the bar follows the size of its base font.
 * Each row holds a control's window class, texts, style and position in font-relative units, which
 * ControlBarControlRect turns into pixels for one control. ControlBarLayoutSize goes through the
 * same rows with the same rounding to find the client size that holds them all.
 */
#include "src32/wnx/shell/controlbar/ControlBarLayout.h"

#include "src32/wnx/shell/ShellIds.h"

namespace {
// WS_BORDER plus the program controls' own style bit 2.
const DWORD kFramed = WS_BORDER | 2;
} // namespace

// Rows are found by control id, so their order must match ControlBarControl: a row added or moved
// here needs the same change there.
const ControlBarRow kControlBarRows[CB_CONTROL_COUNT] = {
    {"SemiStatic", nullptr, 0, IDS_CB_TIP_NOW, kFramed, 1, 2, 15, 12},
    // Wider than 11 characters to the left, under the measure read-out:
    // "00:00:00:00" takes more than eleven average widths in most fonts.
    {"SemiStatic", nullptr, 0, IDS_CB_TIP_NOW, kFramed, 3, 16, 13, 10},
    {"SCROLLBAR", nullptr, 0, IDS_CB_TIP_NOW, 0, 18, 0, 18, 12},
    {"ChkBit", "RewUp", 0, IDS_CB_TIP_REWIND, 0, 18, 12, 6, 15},
    {"ChkBit", "PlyUp", 0, IDS_CB_TIP_PLAY, 0, 24, 12, 6, 15},
    {"ChkBit", "RecUp", 0, IDS_CB_TIP_RECORD, 0, 30, 12, 6, 15},
    {"ChkBit", "Loop", 0, IDS_CB_TIP_LOOP, 0, 37, 0, 4, 14},
    {"ChkBit", "Punch", 0, IDS_CB_TIP_RECORD_MODE, 0, 37, 14, 4, 14},
    {"ChkBit", "Step", 0, IDS_CB_TIP_STEP, 0, 41, 0, 4, 14},
    {"ChkBit", "QuickStart", 0, IDS_CB_TIP_QUICK_START, 0, 41, 14, 4, 14},
    // The labels are five characters wide: "From" takes more than four
    // average widths.
    {"STATIC", nullptr, IDS_CB_FROM, 0, 0, 48, 2, 5, 8},
    {"SemiStatic", nullptr, 0, IDS_CB_TIP_FROM, kFramed, 53, 2, 13, 10},
    {"STATIC", nullptr, IDS_CB_THRU, 0, 0, 48, 14, 5, 8},
    {"SemiStatic", nullptr, 0, IDS_CB_TIP_THRU, kFramed, 53, 14, 13, 10},
    {"SemiStatic", nullptr, 0, IDS_CB_TIP_TEMPO, kFramed, 69, 2, 7, 10},
    {"SpinCtrl", nullptr, 0, 0, WS_BORDER | WS_TABSTOP, 77, 2, 2, 10},
    {"SemiStatic", nullptr, 0, IDS_CB_TIP_RATIO_1, kFramed, 69, 14, 5, 10},
    {"SemiStatic", nullptr, 0, IDS_CB_TIP_RATIO_2, kFramed, 74, 14, 5, 10},
    {"SemiStatic", nullptr, 0, IDS_CB_TIP_RATIO_3, kFramed, 79, 14, 5, 10},
    {"ChkBit", nullptr, 0, IDS_CB_TIP_RATIO_1, 0, 69, 24, 5, 4},
    {"ChkBit", nullptr, 0, IDS_CB_TIP_RATIO_2, 0, 74, 24, 5, 4},
    {"ChkBit", nullptr, 0, IDS_CB_TIP_RATIO_3, 0, 79, 24, 5, 4},
    {"BUTTON", nullptr, 0, IDS_CB_TIP_METER, BS_OWNERDRAW, 86, 0, 12, 24},
    {"BUTTON", nullptr, 0, IDS_CB_TIP_PANIC, BS_OWNERDRAW, 100, 4, 6, 20},
};

// The id indexes the table unchecked and must be from 0 to CB_CONTROL_COUNT - 1.
RECT ControlBarControlRect(int id, int charWidth, int lineHeight, bool docked)
{
    const ControlBarRow& row = kControlBarRows[id];
    RECT r;
    r.left = row.x * charWidth;
    // Multiplying before the division keeps the precision: y 2 at a line height of 13 gives 26 / 8
    // = 3, where 13 / 8 first would give 2.
    r.top = row.y * lineHeight / 8;
    // Moved before the right edge is derived, so the label shifts whole and keeps its width.
    if (docked && (id == CB_FROM_LABEL || id == CB_THRU_LABEL))
        r.left -= charWidth / 2;
    r.right = r.left + row.w * charWidth;
    r.bottom = r.top + row.h * lineHeight / 8;
    return r;
}

SIZE ControlBarLayoutSize(int charWidth, int lineHeight)
{
    long right = 0, bottom = 0;
    for (int id = 0; id < CB_CONTROL_COUNT; ++id)
    {
        const ControlBarRow& row = kControlBarRows[id];
        const long r = row.x * charWidth + row.w * charWidth;
        // Top and height are rounded down separately, as in ControlBarControlRect; rounding their
        // sum could give a bottom edge one pixel off.
        const long b = row.y * lineHeight / 8 + row.h * lineHeight / 8;
        if (r > right)
            right = r;
        if (b > bottom)
            bottom = b;
    }
    SIZE size;
    // With a character width of 7 the panic button reaches furthest, (100 + 6) * 7 = 742, and the
    // width becomes 749.
    size.cx = charWidth + right;
    size.cy = lineHeight / 2 + bottom;
    return size;
}
