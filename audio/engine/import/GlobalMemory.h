// Movable global memory that stays locked while it is in use: the buffers
// handed to the Audio Compression Manager are allocated this way.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

// Allocates bytes of global memory with flags (GMEM_MOVEABLE is added) and
// locks it; null on failure.
VLWAUD_API void* GlobalAllocLock(UINT flags, DWORD bytes);
// Unlocks and frees a block from GlobalAllocLock; a null block is ignored
// (result TRUE). FALSE when the block could not be freed.
VLWAUD_API BOOL GlobalUnlockFree(const void* block);
