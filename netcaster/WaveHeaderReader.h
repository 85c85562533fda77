// Reads a wave file's header up to its data chunk. On success `format` is
// filled and the file stands at the data chunk's 4-byte size; on failure the
// reader has shown "Bad WAV header." (once) and `format` is untouched.
#pragma once
#include "netcaster/NetcastWaveFormat.h"
#include <windows.h>

namespace netcast {

bool ReadWaveHeader(HANDLE file, NetcastWaveFormat& format);

} // namespace netcast
