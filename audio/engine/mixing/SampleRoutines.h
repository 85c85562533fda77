// Small routines over arrays of 16-bit samples that the engine, the offline
// effects, the DirectShow bridge and the sound-card driver call in their
// inner loops.
//
// A stereo frame is one 32-bit word with the left sample in the low 16 bits
// (first in memory) and the right sample in the high 16 bits. Counts are in
// samples (mono) or frames (stereo); a count of 0 or less does nothing. The
// routines check nothing else: pointers must cover the counts.
#pragma once

#include <cstdint>

#include "audio/engine/AudApi.h"

extern "C" {

// Compares a/b with c/d for positive b and d: the sign (1, 0, -1) of
// a x d - c x b, exact for all 32-bit arguments.
VLWAUD_API int FractCmp(int32_t a, int32_t b, int32_t c, int32_t d);

// Index of the highest set bit of x; -1 for 0.
VLWAUD_API int Log2(uint32_t x);

// sums[0] = sum of |left|, sums[1] = sum of |right| over n frames (kept to
// 32 bits). Result bit 0: some |left| >= 32767; bit 1: some |right| >= 32767.
VLWAUD_API int SumAbs_16S(uint32_t sums[2], const uint32_t* frames, int n);

// (peak right << 16) | peak left, a peak being the largest magnitude
// (32768 for -32768).
VLWAUD_API uint32_t ScanPeaks_16S(const uint32_t* frames, int n);

// Swaps the two bytes of every whole 16-bit word of the buffer, from the
// end backwards; an odd last byte is left alone.
VLWAUD_API void MemSwapWord(void* buffer, int byteCount);

// Frame i = (in[n + i] << 16) | in[i]: left from the first n samples, right
// from the next n.
VLWAUD_API void WaveMix_Interleave(uint32_t* frames, const int16_t* in, int n);

// out[i] = left of frame i, out[stride + i] = right of frame i.
VLWAUD_API void WaveMix_Deinterleave(const uint32_t* frames, int16_t* out, int n, int stride);

// out[i] = floor((left + right) / 2). out may be the frames' own memory.
VLWAUD_API void WaveMix_Stereo2Mono(const uint32_t* frames, int16_t* out, int n);

// Frame i = in[i] on both sides. Works from the last sample back, so out
// may be the samples' own memory (with room for the frames).
VLWAUD_API void WaveMix_Mono2Stereo(uint32_t* frames, const int16_t* in, int n);

// inout[i] += in[i], kept to 16 bits (wraps, no clipping).
VLWAUD_API void WaveMix_Sum(int16_t* inout, const int16_t* in, int n);

// acc[i] += in[i] x k (meant for k = 0..16).
VLWAUD_API void WaveMix_SumX(int32_t* acc, const int16_t* in, int n, int k);

// out[i] = in[i] >> shift (arithmetic), kept to 16 bits. Shifts above 31
// act as 31, negative shifts as 0.
VLWAUD_API void WaveMix_ScaleX(int16_t* out, const int32_t* in, int n, int shift);

// As WaveMix_ScaleX with the two bytes of every result swapped (big-endian).
VLWAUD_API void WaveMix_ScaleXSwap(int16_t* out, const int32_t* in, int n, int shift);

// out[n - 1 - i] = in[i]. out may be in itself (reversed in place); other
// overlaps are not allowed.
VLWAUD_API void WaveMix_Reverse(int16_t* out, const int16_t* in, int n);

}
