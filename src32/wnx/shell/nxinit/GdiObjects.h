// Making the display objects the whole program draws with, once at
// start-up: its fonts, their metrics, the halftone palette, and the
// notation font resource built beside the program.
#pragma once

#include "src32/wnx/shell/program/DisplayObjects.h"

// 0 when a font cannot be made (after an assertion box naming it).
int CreateGdiObjects();
void DeleteGdiObjects();
