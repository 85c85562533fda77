// Which stretches of song time one mix block plays: without loop play one
// stretch; with loop play the render position wraps from the loop end to
// the loop start, and whole passes of the loop become one stretch played
// several times. A block holds at most three distinct stretches.
#pragma once

#include "audio/engine/mixer/AudMixer.h"
#include "audio/mmdriver/MMDrvApi.h"

enum { kMaxBlockRanges = 3 };

struct BlockRanges
{
  CAudMixer::Range range[kMaxBlockRanges];
  int count = 0;

  // Appends [start, end); the same stretch again raises the last one's
  // repeat count. E_OUTOFMEMORY for a fourth distinct stretch (nothing
  // changes), else S_OK.
  VLWAUDMM_API HRESULT Add(long start, long end);
};

// A loop is on when 0 <= start < end.
inline bool LoopIsOn(long loopStart, long loopEnd)
{
  return loopStart >= 0 && loopStart < loopEnd;
}

// Covers length samples from *position (advanced past them, wrapped to the
// loop start when it reaches the loop end); *wraps counts the wraps. A
// position at or beyond the loop end when the block starts plays on
// without the loop. The result of BlockRanges::Add.
VLWAUDMM_API HRESULT CoverBlock(long* position, long length, long loopStart, long loopEnd,
                                BlockRanges* out, int* wraps);

// A song position played with loop play folded into the loop: at or beyond
// the loop end it is loop start + (position - loop end) mod loop length.
VLWAUDMM_API long FoldIntoLoop(long position, long loopStart, long loopEnd);

// The streaming thread's next wait: 5 ms minus what the fill took, at
// least 1 ms.
VLWAUDMM_API DWORD NextFillInterval(DWORD elapsedMs);
