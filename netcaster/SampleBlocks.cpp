/*
 * Converts samples and computes progress for the encode loop, with no state of its own.
 */
#include "netcaster/SampleBlocks.h"

namespace netcast {

void WidenUnsignedBytes(const uint8_t* in, uint32_t count, int16_t* out)
{
    // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512, so the product stays within
    // int16_t.
    for (uint32_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>((in[i] - 128) * 256);
}

int ProgressPercent(uint64_t counted, uint32_t total)
{
    // An empty data chunk counts as finished, which also avoids dividing by zero.
    if (total == 0)
        return 100;
    const uint64_t percent = counted * 100 / total;
    return percent > 100 ? 100 : static_cast<int>(percent);
}

} // namespace netcast
