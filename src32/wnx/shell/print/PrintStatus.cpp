/*
 * Formats a print job's status text and splits its copies into batches.
 */
#include "src32/wnx/shell/print/PrintStatus.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

void FormatPrintStatus(char* buffer, size_t size, const char* format, ...)
{
    if (!buffer || size == 0)
        return;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    if (written < 0)
        buffer[0] = 0;
}

int NextCopyBatch(int remaining, int deviceMax)
{
    if (deviceMax <= 2 || remaining <= 1)
        return 1;
    int batch = std::min(remaining, deviceMax);
    // With 5 left and a limit of 4, a batch of 4 would strand one, so 3 go now and 2 next.
    if (remaining - batch == 1)
        --batch;
    return batch;
}
