/*
 * Works out prime delay lengths, rounded ratios and comb damping, with the integer steps held in
 * 64 bits so that 32-bit inputs cannot overflow midway.
 */
#include "plugins/effectrix/Reverb/ReverbMath.h"

#include <cmath>

int NextPrime(int n)
{
    if (n <= 2)
        return n;
    // Only odd numbers are tried: 8 starts at 9, which 3 divides, so 11 is returned.
    for (int64_t candidate = (n % 2 == 0) ? int64_t(n) + 1 : n; candidate <= INT32_MAX; candidate += 2) {
        bool prime = true;
        for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
            if (candidate % divisor == 0) {
                prime = false;
                break;
            }
        }
        if (prime)
            return static_cast<int>(candidate);
    }
    return n;
}

int RoundedMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    int64_t product = int64_t(a) * b;
    // Adding half the divisor to the magnitude rounds halves outward: -5 / 2 becomes (5 + 1) / 2 =
    // 3, then -3.
    int64_t half = (c < 0 ? -int64_t(c) : int64_t(c)) / 2;
    bool negative = (product < 0) != (c < 0);
    int64_t magnitude = (product < 0 ? -product : product);
    int64_t divisor = (c < 0 ? -int64_t(c) : int64_t(c));
    int64_t quotient = (magnitude + half) / divisor;
    if (quotient > INT32_MAX)
        return -1;
    return static_cast<int>(negative ? -quotient : quotient);
}

float CombDamping(int rate, int index)
{
    // At 44100 Hz r is 44.1, giving about 0.411 for comb 0 and 0.496 for comb 5.
    double r = rate * 0.001;
    return static_cast<float>((r * 0.00874285714285713 + 0.0252380952380957) +
                              (r * 0.000102857142857143 + 0.0125714285714286) * index);
}
