// The 20 named colours the views draw with. Each is a plain colour or a
// reference to one of six system colours (n * 0x10000000, n = 1..6:
// window, window text, button face, button text, highlight, shadow),
// resolved whenever it is used. The shared pens and brushes follow them.
#pragma once

#include <windows.h>

enum ColorElementIndex
{
    ColorWindowBackground = 0,
    ColorWindowText = 1,
    ColorRules = 2,
    ColorMajorRules = 3,
    ColorValues = 4,
    ColorDrawing = 5,
    ColorErasing = 6,
    ColorEvents = 16,
    ColorElementCount = 20
};

// A system colour reference.
inline DWORD SystemColorRef(int n)
{
    return static_cast<DWORD>(n) * 0x10000000u;
}

// The defaults for a display of this many colours.
DWORD DefaultElementColor(int index, unsigned long displayColors);
// The element's name (also its registry value name) and string id.
const char* ElementColorName(int index);
int ElementColorNameId(int index);

// Loads the defaults for the display and the stored colours over them,
// and builds the pens and brushes.
void InitColors();
void TermColors();
DWORD GetElementValue(int index);
void SetElementValue(int index, DWORD value);
// The colour with a system reference resolved.
COLORREF GetElementColor(int index);
COLORREF ResolveElementColor(DWORD value);
// An older palette index (0-15 colours, 16-21 system references); false
// for other values.
bool OldPaletteColor(DWORD index, DWORD* value);

HPEN GetRulesPen();
HPEN GetMajorRulesPen();
HPEN GetEventsPen();
HBRUSH GetBackgroundBrush();
HBRUSH GetEventsBrush();

// Rebuilds the pens and brushes and tells the views (hint 21).
void ApplyColors();
const int ColorsChangedHint = 21;

// BeginPaint, filling the update area with the background brush when it
// must be erased.
HDC BeginPaintBackground(HWND window, PAINTSTRUCT* ps);
