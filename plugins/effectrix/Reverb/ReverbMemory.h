// Delay memories of the reverb: committed, zero-filled pages of 32-bit
// cells, taken once per rebuild and never while processing.
#pragma once

// cells 32-bit cells, zeroed; null when the memory cannot be had.
void* AllocDelayMemory(int cells);
// Gives the memory back; null is accepted.
void FreeDelayMemory(void* memory);
