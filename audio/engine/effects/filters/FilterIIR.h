// Runs a cascade of fixed-point second-order sections over 16-bit samples.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#include "audio/engine/AudApi.h"
#include "audio/engine/effects/filters/AudEqParams.h"

extern "C" {

// Filters sampleCount samples in place through sectionCount sections (each
// 1..65535); the sections' states carry on from call to call. Returns the
// last section's last 32-bit output.
VLWAUD_API int32_t WINAPI FilterIIR(IIR* sections, int sectionCount, short* samples, int sampleCount);

}
