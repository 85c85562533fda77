// Printing the marker list: the print callback of the marker view (title and
// column headings on every page, one row per marker).
#pragma once

#include "src32/wnx/shell/print/PrintCallback.h"

int MarkerPrintCallback(int code, int page, HDC hdc, PrintInfo* info);
