// Integer scaling as the layout uses it: a x b / c rounded to the nearest,
// with a 64-bit product; -1 for a zero divisor.
#pragma once

inline int StaffMulDiv(long long a, long long b, long long c)
{
    if (!c)
        return -1;
    const long long p = a * b;
    const long long r = ((p >= 0) == (c > 0)) ? (p + (c > 0 ? c : -c) / 2) / c : (p - (c > 0 ? c : -c) / 2) / c;
    return static_cast<int>(r);
}
