// The drawing side of shared pictures: their GDI bitmaps made from the
// packed DIB through the halftone palette, the faces loaded from the
// program's bitmap resources, and plain, stretched, transparent and tiled
// drawing.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSharedBitmap;

// Installs the bitmap maker and the face loader (once; later calls change
// nothing).
void InstallPanelBitmapDrawing();

// Width or height kOwnSize means the picture's own.
constexpr int kOwnSize = static_cast<int>(0x80000000u);
void DrawSharedBitmap(HDC dc, const CSharedBitmap& picture, int x, int y, int width, int height);
// Stretches the picture onto the destination (right and bottom inside),
// clipped to the clip rectangle.
void DrawSharedBitmapStretched(HDC dc, const CSharedBitmap& picture, const RECT& destination, const RECT& clip);
// The colour of the top-left pixel lets the destination through; other
// pixels are ANDed with the tint unless that key colour is black.
void DrawSharedBitmapTransparent(HDC dc, const CSharedBitmap& picture, int x, int y, int width, int height,
                                 COLORREF tint);
// Copies of the picture edge to edge on a grid through the origin; without
// pixels the rectangle is filled with the colour.
void TileSharedBitmap(HDC dc, const CSharedBitmap& picture, const RECT& rect, int originX, int originY,
                      COLORREF fill);
