// The heap of the event arrays: one heap for the whole process, apart from
// the general heap that holds the events' payloads, created on first use and
// never destroyed. It is created serialized: recording appends to a take on
// the input thread while the main thread edits other streams, and both reach
// this heap.
#pragma once

#include <cstddef>

void* StreamHeapAlloc(size_t bytes);
// Null on failure, the old block kept.
void* StreamHeapReAlloc(void* block, size_t bytes);
void StreamHeapFree(void* block);
