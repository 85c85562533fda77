// a * b / c rounded to the nearest integer, halves away from zero, as the
// system's MulDiv rounds (over a 64-bit product); 0 for c = 0.
#pragma once

#include <cstdint>

inline int RoundedMulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t divisor = c;
    const bool negative = (product < 0) != (divisor < 0);
    const int64_t magnitude = (product < 0 ? -product : product);
    const int64_t absDivisor = divisor < 0 ? -divisor : divisor;
    const int64_t quotient = (magnitude + absDivisor / 2) / absDivisor;
    return static_cast<int>(negative ? -quotient : quotient);
}
