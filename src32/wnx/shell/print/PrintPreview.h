// The print preview: a view's pages on the screen, drawn by its print
// callback one page at a time, fitted to the window or magnified twofold,
// over the frame's whole client area ("PRINT.1" with the page window
// "PRINT.2") until it is closed.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/print/PrintCallback.h"

extern const char kPreviewClass[];     // "PRINT.1"
extern const char kPreviewPageClass[]; // "PRINT.2"

// Opens the preview and returns when it closed; nothing without a callback
// or a printer.
void PrintPreview(PrintCallback callback);
// The printer's information context for the callback's layout.
bool MakePreviewContext();
// Counts the pages.
void Paginate();
// The two window classes, at start-up.
int RegisterPreviewClasses();
// [devices] changed: an open preview closes when its printer is gone.
void PreviewPrinterListChanged();

// What a test looks at.
struct PreviewState
{
    int page;
    int pageCount;
    bool magnified;
    int originX, originY;
    int minX, maxX, minY, maxY;
};
bool GetPreviewState(PreviewState* state);
