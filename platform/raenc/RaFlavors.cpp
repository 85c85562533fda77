#include "platform/raenc/RaFlavors.h"

namespace raenc {

namespace {

// Each name starts with a 10-character tag that callers skip.
const Flavor kFlavors[] = {
    {"RAE-00.18 2.0 - 14.4 Voice", {14400, 8000, 1, 16}},
    {"RAE-01.36 2.0 - Music 28.8", {28800, 11025, 1, 16}},
    {"RAE-02.20 3.0 - 28.8 Mono - Voice", {28800, 11025, 1, 16}},
    {"RAE-03.20 3.0 - 28.8 Mono - Pop", {28800, 22050, 1, 16}},
    {"RAE-04.20 3.0 - 28.8 Mono - Instrumental", {28800, 22050, 1, 16}},
    {"RAE-05.25 3.0 - 28.8 Stereo - Music", {28800, 22050, 2, 16}},
    {"RAE-06.50 3.0 - ISDN Mono - Music", {56000, 44100, 1, 16}},
    {"RAE-07.50 3.0 - ISDN Stereo - Music", {56000, 44100, 2, 16}},
    {"RAE-08.00 3.0 - Dual ISDN Mono - Music", {112000, 44100, 1, 16}},
    {"RAE-09.00 3.0 - Dual ISDN Stereo - Music", {112000, 44100, 2, 16}},
};

} // namespace

uint16_t FlavorCount()
{
    return static_cast<uint16_t>(sizeof(kFlavors) / sizeof(kFlavors[0]));
}

const Flavor* FlavorAt(uint32_t index)
{
    return index < FlavorCount() ? &kFlavors[index] : nullptr;
}

} // namespace raenc
