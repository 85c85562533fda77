// Sample slip: making a buffer of 16-bit audio a few frames longer or
// shorter in place, so that the audio follows a clock other than the sound
// card's. Two ways: dropping or inserting one frame per segment with a short
// interpolation ramp, or resampling the whole buffer by linear
// interpolation. A stereo frame is one 32-bit word, left in the low half.
#pragma once

#include <cstdint>

#include "audio/mmdriver/MMDrvApi.h"

extern "C" {

// Each routine turns len frames into len + n frames in place (n > 0 longer,
// n < 0 shorter); the buffer must have room for the longer result.
typedef void (*SlipRoutine)(void* frames, long len, long n);

// One frame more or less per segment of len / |n| frames, with an
// eight-frame ramp. Segments shorter than eight frames (|n| above len / 8)
// cannot hold the ramp: such a buffer is resampled instead.
VLWAUDMM_API void SlipInsertMono(void* frames, long len, long n);
VLWAUDMM_API void SlipDropMono(void* frames, long len, long n);
VLWAUDMM_API void SlipInsertStereo(void* frames, long len, long n);
VLWAUDMM_API void SlipDropStereo(void* frames, long len, long n);

// Linear resampling of len frames to len + n frames (both routines of a
// table are the same one: the sign of n chooses the direction).
VLWAUDMM_API void SlipResampleMono(void* frames, long len, long n);
VLWAUDMM_API void SlipResampleStereo(void* frames, long len, long n);

} // extern "C"

// The four routines of one way of slipping.
struct SlipRoutineTable
{
  SlipRoutine insertMono;
  SlipRoutine dropMono;
  SlipRoutine insertStereo;
  SlipRoutine dropStereo;
};

VLWAUDMM_API extern const SlipRoutineTable kDropInsertSlip;
VLWAUDMM_API extern const SlipRoutineTable kResampleSlip;

// The table of a SmpteMode setting: 1 drop and insert, 2 resampling, any
// other value none (null).
VLWAUDMM_API const SlipRoutineTable* SlipTableOfMode(int smpteMode);

// Applies n (len frames into len + n) with the table's routine for the
// format; nothing for a null table, n 0 or len below 1.
VLWAUDMM_API void ApplySlip(const SlipRoutineTable* table, void* frames, long len, long n,
                            bool stereo);
