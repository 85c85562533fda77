// The heap of the event arrays: one heap for the whole process, apart from
// the general heap that holds the events' payloads, created on first use and
// never destroyed. It is created serialized: recording appends to a take on
// the input thread while the main thread edits other streams, and both reach
// this heap. Large freed blocks are kept, up to a total, for the arrays of
// the next song (StreamKeptBlocks.h).
#pragma once

#include <cstddef>

// Blocks come zeroed, and a block that grows has its added bytes zeroed. For
// large blocks the heap can do that without writing memory it takes fresh
// from the system, which is already zero, so room reserved ahead costs no
// page faults until it is used.
void* StreamHeapAlloc(size_t bytes);
// Null on failure, the old block kept.
void* StreamHeapReAlloc(void* block, size_t bytes);
void StreamHeapFree(void* block);
