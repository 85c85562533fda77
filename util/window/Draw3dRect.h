// One-pixel 3-D frames in the button colours.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// A sunken frame on rect's border: COLOR_BTNSHADOW along the top (left to
// right - 2) and the left edge (top to bottom - 2), COLOR_BTNHIGHLIGHT along
// the bottom row (left + 1 to right - 1) and the right column (top + 1 to
// bottom - 2). The inside is not filled. The stock black pen is left
// selected in dc.
VLWUTIL_API void Draw3dRectInset(HDC dc, const RECT& rect);
// The same lines with the two colours exchanged: a raised frame.
VLWUTIL_API void Draw3dRectOutset(HDC dc, const RECT& rect);
