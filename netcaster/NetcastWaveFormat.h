// The input-format record that the wave-header reader fills and DoEncode
// hands to the encoder's initialisation: 10 bytes, packed, little-endian.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct NetcastWaveFormat
{
    uint16_t complete;          // 1 when the header was read completely
    uint32_t samplesPerSecond;
    uint16_t bitsPerSample;     // 16 when 8-bit input is widened
    uint16_t channels;
};
#pragma pack(pop)
static_assert(sizeof(NetcastWaveFormat) == 10, "NetcastWaveFormat is 10 bytes");
