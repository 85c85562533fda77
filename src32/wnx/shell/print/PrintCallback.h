// The protocol between the printing (and the print preview) and a view that
// prints: the view supplies one callback that lays out and draws its pages;
// the printer is described to it by a PrintInfo.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct PrintInfo
{
    HDC hdc;            // the printer's device context, or its information context in the preview
    int pageWidth;      // HORZRES
    int pageHeight;     // VERTRES
    int pixelsPerInchX; // LOGPIXELSX
    int pixelsPerInchY; // LOGPIXELSY
    int printOffsetX;   // the unprintable margin at the left, in device pixels
    int printOffsetY;   // and at the top
};

enum PrintCode
{
    PrintBegin = 0,      // before a document; false: nothing is printed
    PrintHasOptions = 1, // preview: true enables Configure
    PrintOptions = 2,    // preview: the view's options dialog; true when something changed
    PrintPageCount = 3,  // preview: the count, or 0 when only laying out tells
    PrintPrepare = 4,    // true when the page exists
    PrintDraw = 5,       // draws the whole page on hdc
    PrintEnd = 6         // after a document
};

// (code, page, surface to draw on, the printer) -> nonzero for yes / go on.
typedef int (*PrintCallback)(int code, int page, HDC hdc, PrintInfo* info);

// Fills info from a printer's device or information context. Where the
// driver lacks the GETPRINTINGOFFSET escape the physical offsets are used.
void FillPrintInfo(HDC hdc, PrintInfo* info);
