// The mix record of one mixer buffer and the voice-summing routines that mix
// it.
//
// A mixer buffer holds up to kWaveMixMaxVoices voice buffers of 16-bit mono
// samples, one every voiceStride bytes. For a mix call the mixer points
// pRead at the last sample to mix of the last voice, pOut at the first
// output sample, and sets nSamples; voice v's sample t of the call then lies
// (nVoices - 1 - v) strides and (nSamples - 1 - t) samples before pRead.
// Each voice is scaled by its entry of the level table (level index << 16 |
// pan, see MixLevels.h), the voices are summed in 32 bits per side and the
// sums are clamped to 16 bits (bClip set) or cut to their low 16 bits.
#pragma once

#include <cstdint>

#include "audio/engine/AudApi.h"

const int kWaveMixMaxVoices = 64;

// A voice word marking a voice that is silent.
const uint32_t kWaveMixSilentVoice = 0xFFFFFFFFu;

struct WaveMix;
typedef void (*WaveMixRoutine)(WaveMix* mix);

// Pointers are 32 bits wide in the product, so every field is one 32-bit
// word there; the driver reads the record.
struct WaveMix
{
    int32_t nSamples;            // samples (output frames) of this call
    int32_t voiceStride;         // bytes from one voice buffer to the next
    const int16_t* pRead;        // last sample of the call in the last voice
    void* pOut;                  // first output sample (mono) or frame (stereo)
    int32_t nVoices;             // 0..kWaveMixMaxVoices
    int32_t bChanged;            // a level entry or the voice count changed
    int32_t bClip;               // clamp the sums (else keep their low 16 bits)
    WaveMixRoutine pfnEntry;     // WaveMix_Stereo or WaveMix_Mono
    void* pRoutine;              // fitted form of the routine; unused, null
    const uint32_t* pLevels;     // level table, one entry per voice
    // Per voice: (gain << 16) | key, or kWaveMixSilentVoice.
    uint32_t voiceWords[kWaveMixMaxVoices];
};

extern "C" {

// Sums the voices of the record into stereo frames (left in the low 16
// bits) with each voice's level and pan. The output is written from the
// last frame to the first, so pOut may be the first voice's buffer when
// that buffer has room for the frames. With no voices the output is
// silence. Clears bChanged.
VLWAUD_API void WaveMix_Stereo(WaveMix* mix);
// As WaveMix_Stereo into 16-bit mono samples; the pans are ignored.
VLWAUD_API void WaveMix_Mono(WaveMix* mix);

// Ends of the two routines, for callers that lock the mixing code in
// memory: each is an empty function placed right after its routine.
VLWAUD_API void WaveMix_StereoEND(void);
VLWAUD_API void WaveMix_MonoEND(void);

}
