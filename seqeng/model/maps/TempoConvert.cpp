#include "seqeng/model/maps/TempoConvert.h"

#include <cstdint>

unsigned long MicrosecondsPerQuarter(unsigned long x)
{
    if (x < 2)
        return 0;
    const uint64_t dividend = 6000000000ULL + (x >> 1);
    return static_cast<unsigned long>(dividend / x);
}

unsigned long SmfTempoConvert(unsigned long x)
{
    if (x < 2)
        return 0;
    const uint32_t divisor = static_cast<uint32_t>(x);
    const uint32_t q = 3000000000U / divisor;
    const uint32_t r = 3000000000U % divisor;
    uint32_t result = 2 * q;
    // 6e9 / x = 2q + 2r / x: round 2r / x to nearest (halves up) by testing
    // 4r against x and 3x.
    if (static_cast<int32_t>(4 * r - divisor) >= 0)
        ++result;
    if (static_cast<int32_t>(4 * r - 3 * divisor) >= 0)
        ++result;
    return result;
}
