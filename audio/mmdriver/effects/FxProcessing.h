// The real-time effect steps of rendering a mix block: feeding a track's
// voices through its insert, mixing the effect loops' sends through their
// chains into the return voices, preparing the loops for a run and
// flushing the chains before one.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/mmdriver/MMDrvApi.h"
#include "audio/mmdriver/core/WaveCore.h"

class CAudMixer;

// Keys below this are tracks; a loop's return voices carry this plus the
// loop's index.
const int kFxReturnKeyBase = 256;
const int kFxMaxLoops = 4;

// The output mixers of a run, in the order their voices lie in each mix
// block's voice memory; null for an output without voice memory.
struct FxOutputs
{
  CAudMixer* const* mixers;
  int count;
  int voicesPerOutput;
};

// What loop mixing reads and writes besides the outputs.
struct FxLoopBuffers
{
  IFxLoop* const* loops;          // kFxMaxLoops entries, null where none
  const WaveControllerTable* controllers;
  void* work;                     // a stereo block and more
  short* scratch;                 // the sources' conversion buffer
};

// Whether the track has an insert whose chain holds a plug-in.
VLWAUDMM_API bool FxTrackHasInsert(int key);

// Pushes every track voice of the output's buffer, just flattened, through
// its track's built insert chain, in place. Stops at the first failing push
// and returns it.
VLWAUDMM_API HRESULT FxFeedInserts(CAudMixer* mixer, int buffer, short* scratch);

// Run preparation, after the output mixers were reset: reserves each
// loop's return voices in its return output's mixer and sets the loop's
// mixer to the chain source's channel count over buffer 0's voices.
VLWAUDMM_API void FxPrepareLoops(const FxLoopBuffers& loops, const FxOutputs& outputs,
                                 void* voiceMemory, int voiceBytes);

// Mixes each prepared loop's send of mix buffer b and pushes it through the
// loop's chain into its return voices. Stops at the first failing push.
VLWAUDMM_API HRESULT FxMixLoops(const FxLoopBuffers& loops, const FxOutputs& outputs, int buffer,
                                void* voiceMemory);

// Flushes every built chain; each source's next block is a discontinuity.
VLWAUDMM_API void FxFlushChains();
