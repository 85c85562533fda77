// Narrowing of 32-bit words to 16-bit samples in place, used by the offline
// track mixing to keep the left samples of mixed stereo frames. Internal to
// the engine.
#pragma once

#include <cstdint>
#include <cstring>

// Word i becomes 16-bit sample i holding the low 16 bits of word i (the
// left sample of a stereo frame). Sample i lies at or before word i, so the
// forward walk never overwrites a word it has still to read.
inline void WaveMix_Narrow(uint32_t* words, int n)
{
    unsigned char* bytes = reinterpret_cast<unsigned char*>(words);
    for (int i = 0; i < n; ++i) {
        uint32_t word;
        std::memcpy(&word, bytes + 4 * static_cast<intptr_t>(i), sizeof word);
        const uint16_t sample = static_cast<uint16_t>(word & 0xFFFFu);
        std::memcpy(bytes + 2 * static_cast<intptr_t>(i), &sample, sizeof sample);
    }
}
