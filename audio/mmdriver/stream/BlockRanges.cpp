// The stretches of a mix block, loop folding and the fill interval.
#include "audio/mmdriver/stream/BlockRanges.h"

HRESULT BlockRanges::Add(long start, long end)
{
  // Only the last stretch is compared, which suffices as the passes of a loop follow each other
  // directly.
  if (count > 0 && range[count - 1].start == start && range[count - 1].end == end) {
    ++range[count - 1].repeat;
    return S_OK;
  }
  if (count >= kMaxBlockRanges)
    return E_OUTOFMEMORY;
  range[count].start = start;
  range[count].end = end;
  range[count].repeat = 1;
  ++count;
  return S_OK;
}

HRESULT CoverBlock(long* position, long length, long loopStart, long loopEnd, BlockRanges* out,
                   int* wraps)
{
  long at = *position;
  // Decided once for the whole block. From 900, 550 samples with a loop of 800 to 1000 give
  // 900-1000, 800-1000 twice and 800-850: three stretches, three wraps, and the position ends at
  // 850.
  const bool loop = LoopIsOn(loopStart, loopEnd) && at < loopEnd;
  long left = length;
  while (left > 0) {
    long end = at + left;
    if (loop && end > loopEnd)
      end = loopEnd;
    const HRESULT hr = out->Add(at, end);
    // On failure *position is unchanged, but stretches and wraps counted so far remain.
    if (FAILED(hr))
      return hr;
    left -= end - at;
    at = end;
    if (loop && at == loopEnd) {
      at = loopStart;
      if (wraps)
        ++*wraps;
    }
  }
  *position = at;
  return S_OK;
}

long FoldIntoLoop(long position, long loopStart, long loopEnd)
{
  if (!LoopIsOn(loopStart, loopEnd) || position < loopEnd)
    return position;
  // With a loop of 800 to 1000, position 1250 gives 800 + 250 mod 200 = 850.
  return loopStart + (position - loopEnd) % (loopEnd - loopStart);
}

DWORD NextFillInterval(DWORD elapsedMs)
{
  // Testing first keeps the unsigned subtraction from wrapping: 3 gives 2, and 7 gives 1.
  return elapsedMs >= 4 ? 1 : 5 - elapsedMs;
}
