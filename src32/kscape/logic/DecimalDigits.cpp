/*
 * Accumulates decimal digits while advancing the caller's pointer.
 */
#include "src32/kscape/logic/DecimalDigits.h"

#include <climits>

namespace kscape {

int ReadDecimalDigits(const char*& p)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        const int digit = *p++ - '0';
        // Tested before multiplying, since signed overflow is undefined: 2147483648 gives INT_MAX.
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return value;
}

} // namespace kscape
