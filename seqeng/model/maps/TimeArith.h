// Integer helpers of the time conversions: signed 64-bit arithmetic with the
// conversions' rounding ("rounded": add half the divisor, shifted right by
// one, and divide truncating toward zero).
#pragma once

#include <cstdint>

namespace TimeArith
{
inline int64_t RoundedDiv(int64_t n, int64_t d)
{
    return (n + (d >> 1)) / d;
}

// rounded(a * b / d) for d > 0. For a >= 0 and b >= 0 the product is split
// as b * (a / d) * d + b * (a % d), so the result is exact whenever it fits,
// even where a * b itself would not (high sample rates at far tick times).
inline int64_t MulRoundedDiv(int64_t a, int64_t b, int64_t d)
{
    if (a >= 0 && b >= 0)
        return b * (a / d) + RoundedDiv(b * (a % d), d);
    return RoundedDiv(a * b, d);
}

inline long SaturateToLong(int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<long>(v);
}
}
