// Writing a record of unknown length into memory: a CMemFile over a growable
// global memory block, whose bytes are handed on and then freed.
#pragma once

#include <functional>

class CMemFile;

// Runs `write` on a CMemFile over a new global block of `initialSize` bytes
// that grows as needed. When `write` returns nonzero and wrote something,
// `use` gets the bytes written and its result is returned; otherwise 0.
// The block is freed in every case.
int WriteThroughGlobalBlock(long initialSize, const std::function<int(CMemFile*)>& write,
                            const std::function<int(unsigned char*, long)>& use);
