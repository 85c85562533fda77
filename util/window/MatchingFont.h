// A font that matches the one selected into a device context.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// A new font with the height, weight, italic, underline, strike-out,
// character set, pitch, family and face name of the font selected into dc.
// other is not read (callers pass the context the font is meant for). Null
// on failure; the caller deletes the font.
VLWUTIL_API HFONT CreateMatchingFont(HDC dc, HDC other);
