/*
 * Changes and reads single flags by shift and mask; the range check in each accessor keeps the
 * byte index inside the array.
 */
#include "util/containers/Bits128.h"

#include <cstring>

void CBits128::Set(unsigned char n)
{
    // Flag 13 is byte 13 >> 3 = 1, mask 1 << 5 = 0x20.
    if (n < kFlagCount)
        m_bits[n >> 3] |= static_cast<unsigned char>(1u << (n & 7));
}

void CBits128::Clear(unsigned char n)
{
    if (n < kFlagCount)
        m_bits[n >> 3] &= static_cast<unsigned char>(~(1u << (n & 7)));
}

BOOL CBits128::Get(unsigned char n) const
{
    return n < kFlagCount && (m_bits[n >> 3] >> (n & 7)) & 1u;
}

void CBits128::SetAll()
{
    std::memset(m_bits, 0xFF, sizeof m_bits);
}

void CBits128::ClearAll()
{
    std::memset(m_bits, 0, sizeof m_bits);
}
