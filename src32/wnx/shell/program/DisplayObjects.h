// The display objects the whole program draws with: its fonts, their
// metrics and the halftone palette. Start-up makes them once and deletes
// them at shut-down; until then the handles are null.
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
