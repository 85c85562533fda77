// Where the print preview puts its page: fitted to the window (by width or
// by height, whichever is tighter) or magnified twofold, with the part of
// the page a magnified window shows and how far it may scroll.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct PreviewMetrics
{
    int clientWidth, clientHeight; // of "PRINT.1"
    int scrollBarHeight;           // a horizontal scroll bar
    int charWidth, lineHeight;     // the dialog font
    int borderWidth, borderHeight; // the page window's border
    int pageWidth, pageHeight;     // printer pixels
    int pixelsPerInchX, pixelsPerInchY;
    bool magnified;
};

struct PreviewLayout
{
    RECT pageWindow;                // left, top, right, bottom in "PRINT.1"
    int zoomWidth, zoomHeight;      // the fitted page less the borders, screen pixels
    int viewWidth, viewHeight;      // the page part a magnified window shows, printer pixels
    int minX, maxX, minY, maxY;     // the scroll origin's limits, printer pixels
};

// A window smaller than its margins still gets a page of at least one
// pixel each way, so nothing divides by zero or less.
PreviewLayout LayOutPreview(const PreviewMetrics& m);
