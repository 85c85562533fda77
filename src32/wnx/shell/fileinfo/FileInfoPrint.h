// How the file information view prints: a header on every page, the six
// fields on the first, then the Comments word-wrapped over as many pages
// as they need.
#pragma once

#include "src32/wnx/shell/print/PrintCallback.h"

int FileInfoPrintCallback(int code, int page, HDC hdc, PrintInfo* info);
