// Printing a view through the Windows print dialog: the page range, copies
// and collation, the "PRINTING" dialog, the pages drawn band by band by the
// view's callback, and the print errors.
#pragma once

#include "src32/wnx/shell/print/PrintCallback.h"

// PrintJob(callback, 0).
bool PrintView(PrintCallback callback);
// Prints with page (at least 1) proposed as both ends of the range. True
// when the user confirmed a Print Setup dialog opened from the print
// dialog, so the caller can lay out again.
bool PrintJob(PrintCallback callback, int page);
