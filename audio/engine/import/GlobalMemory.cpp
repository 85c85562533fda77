// Locked movable global memory.
#include "audio/engine/import/GlobalMemory.h"

void* GlobalAllocLock(UINT flags, DWORD bytes)
{
  HGLOBAL handle = ::GlobalAlloc(flags | GMEM_MOVEABLE, bytes);
  if (!handle)
    return nullptr;
  void* block = ::GlobalLock(handle);
  if (!block)
    ::GlobalFree(handle);
  return block;
}

BOOL GlobalUnlockFree(const void* block)
{
  if (!block)
    return TRUE;
  // Callers keep just the address, so the handle that unlocking and freeing need is found again
  // from the block.
  HGLOBAL handle = ::GlobalHandle(block);
  if (!handle)
    return FALSE;
  ::GlobalUnlock(handle);
  // GlobalFree returns null on success.
  return ::GlobalFree(handle) == nullptr;
}
