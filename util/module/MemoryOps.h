// Low-level memory helpers. C linkage, so that code of any kind can call
// them.
#pragma once

#include "util/UtilApi.h"

extern "C" {

// Moves count bytes; the areas may overlap.
VLWUTIL_API void GMemMove(void* destination, const void* source, unsigned long count);

// Fills count bytes with the 4-byte pattern stored little-endian (lowest
// byte first), repeated; a tail of count mod 4 bytes takes the pattern's
// first bytes. The audio engine fills sample buffers with it.
VLWUTIL_API void GMemSet(void* destination, unsigned long pattern, unsigned long count);

}
