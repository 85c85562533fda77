#include "util/module/MulDiv32.h"

#include <cstdint>

long MulDiv32(long a, long b, long c)
{
    if (c == 0)
        return 0;
    // |a * b| < 2^62 for 32-bit operands, so the division cannot overflow.
    const int64_t quotient = static_cast<int64_t>(static_cast<int32_t>(a))
                             * static_cast<int32_t>(b) / static_cast<int32_t>(c);
    if (quotient > INT32_MAX)
        return INT32_MAX;
    if (quotient < INT32_MIN)
        return INT32_MIN;
    return static_cast<long>(quotient);
}
