// The display objects the whole program draws with, made once at start-up:
// its fonts, their metrics, the halftone palette, and the notation font
// resource built beside the program.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

extern HFONT UiFont;
extern HFONT UiBoldFont;
extern HFONT UiItalicFont;
extern HFONT UiSerifFont;
extern HFONT UiSmallFont;
extern int AveCharWidth;
extern int LineHeight;
extern HPALETTE HalftonePalette;

// 0 when a font cannot be made (after an assertion box naming it).
int CreateGdiObjects();
void DeleteGdiObjects();
