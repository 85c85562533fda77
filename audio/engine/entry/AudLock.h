// The audio I/O lock: the engine's one process-wide critical section.
//
// Held around every open, close, read, write and seek of a wave file, around
// the overview renderer's source reads and around the transport's pump and
// record start and stop, so those threads never interleave file transfers.
// The lock is recursive (a critical section): a holder may take it again.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

VLWAUD_API void AudLockIO();
VLWAUD_API void AudUnlockIO();

// Holds the audio I/O lock for the lifetime of the object.
class CAudIOLock
{
public:
  CAudIOLock() { AudLockIO(); }
  ~CAudIOLock() { AudUnlockIO(); }
  CAudIOLock(const CAudIOLock&) = delete;
  CAudIOLock& operator=(const CAudIOLock&) = delete;
};
