// The live volume and pan of one track (or effect return) as the driver
// keeps them, one entry per key, read by a real-time mixer at every mix call.
// The mixer class offers it as its nested VolPan type.
#pragma once

#include <cstdint>

struct AudVolPan
{
    int16_t volume;  // 0..127
    int16_t pan;     // 0..127, 64 = centre
};
static_assert(sizeof(AudVolPan) == 4, "the driver shares this table");
