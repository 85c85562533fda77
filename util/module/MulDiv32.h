// MulDiv32: the system's scaling between time units, sample counts and
// pixels without overflow. C linkage, so that code of any kind can call it.
#pragma once

#include "util/UtilApi.h"

extern "C" {

// a * b / c over a signed 64-bit product, truncated toward zero. A quotient
// beyond 32 bits is clamped to the nearest 32-bit value; c = 0 gives 0.
VLWUTIL_API long MulDiv32(long a, long b, long c);

}
