// The engine's disk page buffer: 4 blocks of block-aligned memory that every
// wave file shares for reads that bypass the system cache. It is guarded by
// the audio I/O lock: only use it while holding that lock.
#pragma once

#include "audio/engine/AudApi.h"
#include "audio/engine/wave/VirtualPages.h"

// Makes the buffer (the engine does so when it opens); 1 when it is there,
// 0 when its memory cannot be had.
VLWAUD_API int AudCreateDiskPages();
// Frees it (the engine does so when it closes).
VLWAUD_API void AudFreeDiskPages();
// The buffer, made on first use when the engine has not made it; null when
// its memory cannot be had. Call under the audio I/O lock.
CVirtualPages* AudGetDiskPages();
