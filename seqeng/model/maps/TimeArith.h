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

// rounded(a * b / d) for d > 0, exact whenever the result fits, even where
// a * b itself would not (high sample rates at far tick times, slow tempos
// before tick 0). With a = q * d + r (q and r truncated, r of a's sign),
// a * b + d / 2 = q * b * d + (r * b + d / 2), and |r * b| < d * |b| stays
// small. For a >= 0 both parts are at least 0 and the quotient is their sum.
// For a < 0 with q * b below 0 the whole sum is below 0, where truncation
// rounds up: the ceiling of the small part's quotient is added.
inline int64_t MulRoundedDiv(int64_t a, int64_t b, int64_t d)
{
    // The product keeps its value with both signs turned; b is then >= 0.
    if (b < 0)
    {
        a = -a;
        b = -b;
    }
    const int64_t whole = (a / d) * b;
    const int64_t rest = (a % d) * b + (d >> 1);
    if (whole < 0 && rest > 0)
        return whole + (rest + d - 1) / d;
    return whole + rest / d;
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
