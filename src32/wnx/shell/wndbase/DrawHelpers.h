// Drawing helpers the views and dialogs share: the inverting drag frame and
// a black rectangle that also prints well.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// An inverting frame 3 wide from (left, top) to (left + width + 1,
// top + height + 1); drawing it twice removes it. The pen, brush and
// raster operation of dc are restored.
void DrawXorRect(HDC dc, int left, int top, int width, int height);

// A solid black rectangle; reversed edges are swapped and an empty one
// grows by one unit. Printers get the driver's pattern rectangle when it
// has one (PostScript printers never: an ordinary fill), plotters a filled
// rectangle; raster displays in a scaled mapping mode at least one device
// pixel each way.
void DrawBlackRect(HDC dc, int left, int top, int right, int bottom);

// The rectangle DrawBlackRect fills, after swapping and growing.
RECT NormalBlackRect(int left, int top, int right, int bottom);
