/*
 * Holds the shared drawing objects and metrics with their values before start-up.
 */
#include "src32/wnx/shell/program/DisplayObjects.h"

HFONT UiFont = nullptr;
HFONT UiBoldFont = nullptr;
HFONT UiItalicFont = nullptr;
HFONT UiSerifFont = nullptr;
HFONT UiSmallFont = nullptr;
int AveCharWidth = 0;
int LineHeight = 8;
HPALETTE HalftonePalette = nullptr;
