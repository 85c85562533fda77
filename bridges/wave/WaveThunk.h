// The thunk description that WaveBridge16.DLL and the 16-bit wave core
// WaveCore16.DLL share: the records' names, the checksum both records
// carry and the number of routines.
#pragma once

#include <cstdint>

namespace wavethunk {

const char kLibrary16[] = "WaveCore16.DLL";
const char kLibrary32[] = "WaveBridge16.DLL";
const char kRecord16[] = "thk_ThunkData16";
const uint32_t kChecksum = 0xA7E0C016u;
const unsigned kRoutines = 28;

} // namespace wavethunk
