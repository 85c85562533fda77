// Bitmap resources recoloured to the current system colours.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// A device-dependent bitmap (compatible with the screen) made from the
// bitmap resource name of module, its colour table recoloured:
// - twoTone 0: entries equal to the key colours black, dark grey (128),
//   light grey (192) and white take the system colours textIndex,
//   shadowIndex, faceIndex and highlightIndex; other entries stay.
// - twoTone nonzero: light grey takes faceIndex and every other entry
//   shadowIndex (a flat picture for disabled states).
// The four indexes are kept in the process-wide key table for later calls.
// Bitmaps of up to 256 colours are recoloured; deeper ones come unchanged.
// Null on any failure; the caller deletes the bitmap.
VLWUTIL_API HBITMAP LoadSysColorBitmap(HINSTANCE module, const char* name, int twoTone,
                                       int textIndex, int shadowIndex, int faceIndex,
                                       int highlightIndex);
