/*
 * Plain byte operations on memory the caller owns.
 */
#include "util/module/MemoryOps.h"

#include <cstring>

void GMemMove(void* destination, const void* source, unsigned long count)
{
    // An empty move ends here, so memmove is not reached with a count of 0.
    if (destination == source || count == 0)
        return;
    std::memmove(destination, source, count);
}

void GMemSet(void* destination, unsigned long pattern, unsigned long count)
{
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(pattern),
        static_cast<unsigned char>(pattern >> 8),
        static_cast<unsigned char>(pattern >> 16),
        static_cast<unsigned char>(pattern >> 24),
    };
    unsigned char* out = static_cast<unsigned char*>(destination);
    // The pattern starts at destination whatever its alignment: 0x11223344 over 6 bytes gives 44
    // 33 22 11 44 33.
    for (unsigned long i = 0; i < count; ++i)
        out[i] = bytes[i & 3];
}
