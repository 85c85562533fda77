// Owner-drawn push buttons that show a bitmap resource.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// Draws the owner-drawn push button item: the face in COLOR_BTNFACE, the
// bitmap resource bitmapName of module (recoloured to the button colours)
// centred in it, scaled down when it is larger and shifted one pixel right
// and down while the button is pressed, then the raised or pressed edges.
// A focus-only change draws nothing.
VLWUTIL_API void DrawBitmapButton(HINSTANCE module, const char* bitmapName,
                                  const DRAWITEMSTRUCT* item);
