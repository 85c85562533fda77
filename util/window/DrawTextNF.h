// Text drawn without flicker: the text and the rest of its rectangle are
// painted in one pass, so the caller need not erase first.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// Draws count characters of text (count < 0: all of it) into rect with the
// DrawText flags of format (DT_CENTER, DT_RIGHT, DT_VCENTER, DT_WORDBREAK)
// and paints the rest of the rectangle in the background colour of dc.
// With DT_WORDBREAK, a text wider than the rectangle or holding a line feed
// is drawn wrapped over a cleared rectangle.
VLWUTIL_API void DrawTextNF(HDC dc, const RECT& rect, const char* text, int count,
                            unsigned short format);
