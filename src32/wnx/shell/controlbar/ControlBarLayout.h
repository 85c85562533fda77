// The control bar's 24 controls: class, text, tool tip, style and place in
// layout units (x and width in average character widths, y and height in
// eighths of the line height), and their placing in pixels.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

enum ControlBarControl
{
    CB_NOW_MBT = 0,
    CB_NOW_SMPTE = 1,
    CB_NOW_SCROLL = 2,
    CB_REWIND = 3,
    CB_PLAY = 4,
    CB_RECORD = 5,
    CB_LOOP = 6,
    CB_RECORD_MODE = 7,
    CB_STEP = 8,
    CB_QUICK_START = 9,
    CB_FROM_LABEL = 10,
    CB_FROM = 11,
    CB_THRU_LABEL = 12,
    CB_THRU = 13,
    CB_TEMPO = 14,
    CB_TEMPO_SPIN = 15,
    CB_RATIO_VALUE_1 = 16,
    CB_RATIO_SELECT_1 = 19,
    CB_METER = 22,
    CB_PANIC = 23,
    CB_CONTROL_COUNT = 24
};

// The bar's state word ("State"): docked at the top or at the bottom.
enum ControlBarDock
{
    ControlBarTop = 16,
    ControlBarBottom = 17
};

struct ControlBarRow
{
    const char* className;
    const char* text;   // bitmap name of a "ChkBit"; null for none
    UINT textId;        // string id of the text (0 none)
    UINT toolTipId;     // 0 none
    DWORD style;        // besides WS_CHILD | WS_VISIBLE
    int x, y, w, h;     // layout units
};

extern const ControlBarRow kControlBarRows[CB_CONTROL_COUNT];

// The pixel rectangle of a control for the base font's metrics; the
// "From" and "Thru" labels sit half a character further left when docked.
RECT ControlBarControlRect(int id, int charWidth, int lineHeight, bool docked);
// The bar's client size: one character width plus the widest right edge,
// half a line height plus the lowest bottom edge.
SIZE ControlBarLayoutSize(int charWidth, int lineHeight);
