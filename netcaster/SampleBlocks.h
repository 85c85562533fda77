// The arithmetic of the encode loop, kept apart so it can be checked alone.
#pragma once
#include <cstdint>

namespace netcast {

// Widens unsigned 8-bit samples to 16-bit: b becomes (b - 128) * 256.
void WidenUnsignedBytes(const uint8_t* in, uint32_t count, int16_t* out);

// Percentage of `total` that `counted` is, truncated, 0 to 100. Computed in
// 64 bits: counted * 100 overflows 32 bits for data chunks past ~43 MB.
int ProgressPercent(uint64_t counted, uint32_t total);

} // namespace netcast
