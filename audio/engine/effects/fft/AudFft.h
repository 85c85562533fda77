// The inverse of the clip spectrum (CAudEvent::FFT).
#pragma once

#include "audio/engine/AudApi.h"

extern "C" {

// data holds 512 (real, imaginary) pairs as CAudEvent::FFT gives them; on
// return its first 2048 bytes hold the 1024 samples as 16-bit values (the
// rest holds intermediate values). Always 1. Bin 512 is not kept, so even
// samples come back raised and odd samples lowered by the sum of the odd
// samples / 512.
VLWAUD_API int AudIFFT(long* data);

}
