// Records in memory through CMemFile, which works on a global memory block:
// writing one of unknown length into a growable block whose bytes are handed
// on, and reading one from bytes copied into a block. The block is freed.
#pragma once

#include <functional>

class CMemFile;

// Runs `write` on a CMemFile over a new global block of `initialSize` bytes
// that grows as needed. When `write` returns nonzero and wrote something,
// `use` gets the bytes written and its result is returned; otherwise 0.
// The block is freed in every case.
int WriteThroughGlobalBlock(long initialSize, const std::function<int(CMemFile*)>& write,
                            const std::function<int(unsigned char*, long)>& use);

// Copies `length` bytes of `data` into a new global block and runs `read` on
// a CMemFile over it; returns read's result, or 0 when there is nothing to
// read or no memory.
int ReadThroughGlobalBlock(const unsigned char* data, long length, const std::function<int(CMemFile*)>& read);
