// CImpToImpDict: clip bodies to clip bodies, ordered by key. The compactor
// maps each body it was given to the copy it saved of it (or to null). The
// dictionary owns neither keys nor values.
#pragma once

#include "audio/engine/AudApi.h"
#include "audio/engine/clips/AudEventImp.h"
#include "util/containers/TypedDict.h"
#include "util/memory/UtilHeap.h"

class CImpToImpDict : public CDict<CAudEventImp*, CAudEventImp*>
{
public:
  static void* operator new(size_t bytes) noexcept { return UtilAlloc(bytes); }
  static void operator delete(void* block) noexcept { UtilFree(block); }
};
