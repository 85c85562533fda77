// The fixed set of flavors this encoder offers.
#pragma once
#include "platform/raenc/RaEncoder.h"
#include <cstdint>

namespace raenc {

struct Flavor
{
    const char* name;          // a 10-character tag, then the description
    RAencFlavorFormat format;
};

uint16_t FlavorCount();
// nullptr for an index out of range.
const Flavor* FlavorAt(uint32_t index);

// Flavor values handed out are index + kFlavorBase, so that a stray index
// is not taken for a flavor.
constexpr RAencFlavor kFlavorBase = 0x5200;

} // namespace raenc
