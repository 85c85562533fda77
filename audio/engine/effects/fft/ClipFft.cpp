// The clip spectrum and its inverse over the library's transform tables.
#include <algorithm>
#include <cstdint>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/effects/fft/AudFft.h"
#include "audio/engine/effects/fft/AudFftTables.h"
#include "audio/engine/entry/AudErrors.h"

int CAudEvent::FFT(long start, long* out) const
{
  const long duration = GetDuration();
  // A start equal to the duration is accepted: nothing is read then and the transform gets 1024
  // zeros.
  if (start < 0 || start > duration)
    return AudFailWith(E_INVALIDARG);
  // Cleared so that a window past the clip's end is padded: 100 samples before the end, 924 zeros
  // follow.
  int16_t samples[CAudFftTables::RealSize] = {};
  const long end = std::min(start + static_cast<long>(CAudFftTables::RealSize), duration);
  if (end > start && !GetWaveData(start, end, samples))
    return AudFailWith(AUD_E_READ);
  CAudFftTables::Get().Forward(samples, out);
  return 1;
}

extern "C" int AudIFFT(long* data)
{
  CAudFftTables::Get().Inverse(data);
  return 1;
}
